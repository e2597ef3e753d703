#pragma once

#include <string_view>

#include "core/Line.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace Tavrel::UI {

// The floating bubble at the top of the screen that says a line when no mascot is on screen.
class MiniBubble : public Platform::Component {
public:
    static void Show(const Core::Line& line, std::string_view words, double seconds);
    // The one bubble on screen, or null.
    static MiniBubble* Current() { return current_.Get(); }
    // Destroys the current bubble at once.
    static void Dismiss();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    static inline Platform::Handle<MiniBubble> current_;
    double until_ = 0;
};

}  // namespace Tavrel::UI
