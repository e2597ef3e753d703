#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/PhotoV.h"
#include "platform/Handle.h"
#include "platform/Image.h"
#include "platform/RawImage.h"
#include "platform/Rect.h"
#include "ui/Photos.h"
#include "ui/View.h"

namespace Tavrel::UI {

// Every photo, newest first, by month in a grid of square thumbnails; a tap opens one in a sheet
// with newer, older and delete. Thumbnails come through the screen's ThumbLoader and stay in a
// process-wide cache; uploaded photos without a file here are downloaded once per run.
//
// A cell holds its own reference to the texture it shows, so emptying the cache (or forgetting
// a photo) never leaves a cell drawing a released image: the texture goes with its last holder.
class PhotosScreen : public View {
public:
    static constexpr std::size_t MaxThumbs = 240;
    static constexpr int ThumbSide = 280;
    static constexpr int FullSide = 1400;

    void Build(Platform::Object* body) override;

    // Photo id -> thumbnail, for the whole process.
    static std::map<std::string, Photos::Image>& Thumbs();
    // Photos whose download was asked for in this run.
    static std::set<std::string>& Asked();

    // The cached thumbnail, loaded when missing; none when the photo has no readable file.
    static Photos::Image Thumb(const std::string& id);
    static void Forget(const std::string& id);
    // Fills the cell's image with the texture's centred square and hides the placeholder icon.
    static void Show(const Platform::Handle<Platform::RawImage>& image, const Platform::Handle<Platform::Image>& icon,
                     const Photos::Image& texture);
    static void Open(const std::vector<Core::PhotoV>& photos, int index);
};

}  // namespace Tavrel::UI
