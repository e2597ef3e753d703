#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "quillset/QuillFont.h"
#include "quillset/QuillFontJoiner.h"
#include "quillset/QuillFontSource.h"

namespace Tavrel::Platform {
class Label;
class Object;
}  // namespace Tavrel::Platform

namespace Quillset {

// Diagnostics for a scene: why Persian text is or is not joined on a label. Half a second after
// it starts it reports which font and font asset the label's QuillFont uses, whether the font's
// bytes travel with the build, whether its joining rules were read, and for a sample the code
// points before and after preparation with where each glyph came from, ending in one verdict. The
// report goes to the platform log and, when asked, on screen with a "Refresh" button.
class QuillFontReport : public Tavrel::Platform::Component {
public:
    QuillFont* label = nullptr;  // none: the first suitable one in the scene
    std::string sample = "شروع بازی";
    bool showOnScreen = true;
    bool writeToLog = true;
    std::int32_t size = 18;

    void Build();
    std::string Compose();
    const std::string& Report() const { return report_; }
    QuillFont* FindFirst() const;
    static std::string Codepoints(const std::u16string& text);
    static std::string Sources(const std::u16string& shaped, QuillFontJoiner* joiner,
                               Tavrel::Platform::FontAsset* asset);
    static std::string Verdict(const QuillBytes& bytes, QuillFontJoiner* joiner);

protected:
    void Start() override;
    void Update() override;

private:
    void Show();
    std::string report_ = "(not built yet)";
    double startedAt_ = 0;
    bool built_ = false;
    Tavrel::Platform::Object* panel_ = nullptr;
};

}  // namespace Quillset
