#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/TaskV.h"
#include "platform/Texture.h"

namespace Tavrel::UI {

// Photos of a day or a task's completion: asked through the plugin's camera or gallery, turned
// upright, bounded to MaxSide, stored as a JPEG at the photo path of a new id with a "photo"
// record. Images are RGBA textures; the caller owns what Load returns. Main thread only.
class Photos {
public:
    static constexpr int MaxSide = 1600;
    static constexpr int Quality = 82;
    // What a picked or stored file may be before anything decodes it: its bytes, the width and
    // height its header states, and the pixels decoded (large JPEGs decode at a fraction).
    static constexpr std::size_t MaxBytes = 40u << 20;
    static constexpr int MaxInputSide = 16384;
    static constexpr std::size_t MaxDecodedPixels = 40'000'000;

    using Image = std::shared_ptr<Platform::Texture>;
    using Done = std::function<void(std::optional<std::string> photoId)>;

    // The folder the plugin hands its picked copies in; only files inside it are deleted after
    // recording (the system's temp folder's "tavrel-picked" until the host sets it).
    static std::filesystem::path Cache;

    static void Ask(const std::optional<Core::TaskV>& task, std::int32_t day, Done done, bool allowWithout = false,
                    std::function<void()> without = nullptr);
    static void Get(bool camera, const std::optional<Core::TaskV>& task, std::int32_t day, Done done);
    // The new photo's id; none when the picture cannot be decoded or stored.
    static std::optional<std::string> Record(const std::string& sourcePath, const std::optional<Core::TaskV>& task,
                                             std::int32_t day, std::string_view source);
    static Image Load(std::string_view photoId, int maxSide = 900);
    static void Delete(std::string_view photoId);

    // The file's bytes when it is no bigger than maxBytes (none for an empty or larger file); a
    // file that cannot be read throws.
    static std::optional<std::string> ReadBounded(const std::string& path, std::size_t maxBytes);
    // Removes a picked file when it is the plugin's copy in Cache; the user's own files stay.
    static void ReleasePicked(const std::string& path);

    // A picture's bytes as an image no larger than maxSide on its longer side, turned upright by
    // its EXIF orientation when asked; none for data outside the bounds or that does not decode.
    static Image Decode(std::string_view bytes, int maxSide, bool upright);

    static int ExifOrientation(std::string_view bytes);
    static Image Orient(const Image& image, int orientation);
    static Image Shrink(const Image& image, int maxSide);
};

}  // namespace Tavrel::UI
