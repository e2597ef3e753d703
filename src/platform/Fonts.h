#pragma once

#include <memory>
#include <string_view>

#include "platform/FontAsset.h"

namespace Tavrel::Platform {

class Label;
class Resources;
struct LabelTemplate;

// The app's fonts as assets, from the font resources under "Tavrel/Fonts/": Vazirmatn Regular
// (the default asset) with Vazirmatn Bold as its bold face, the Japanese face (its bold face behind
// Vazirmatn Bold) and the colour emoji face behind both. Each resource path makes one asset for
// the life of the process.
class Fonts {
public:
    static constexpr std::string_view Folder = "Tavrel/Fonts/";
    static constexpr std::string_view Regular = "Vazirmatn-Regular";
    static constexpr std::string_view Bold = "Vazirmatn-Bold";
    static constexpr std::string_view Japanese = "TavrelJP";
    static constexpr std::string_view JapaneseBold = "TavrelJPBold";
    static constexpr std::string_view Emoji = "NotoColorEmoji";

    // Loads the five, links the bold face and the fallbacks, and makes Regular the default asset.
    // A font that is missing or unreadable still gives an asset (with no characters, and a
    // warning), so texts fall back past it. Returns the default asset.
    static std::shared_ptr<FontAsset> Load(Resources& resources);
    // The asset of the font named below "Tavrel/Fonts/" (as label templates name them).
    static std::shared_ptr<FontAsset> Named(Resources& resources, std::string_view name);
    // Gives a label its template's font, with the template's fallbacks added to that asset once.
    static void Apply(Label& label, const LabelTemplate& label_template, Resources& resources);
};

}  // namespace Tavrel::Platform
