/*
 * Loads images, sounds, fonts and label descriptions by path from one root folder and shares each
 * result through a cache. A request looks in its cache, then among the recorded misses, and only
 * then checks the path, finds the file and decodes it. Failures return null and are recorded by
 * kind and path, so a missing resource is warned about once and not searched for again. Sprites
 * are built on the texture cache; clips, fonts and labels share Read for the steps up to the raw
 * bytes.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/Log.h"
#include "platform/Svg.h"

namespace Tavrel::Platform {

namespace {

// In one read: the fonts are megabytes, and a byte-wise copy of them showed in the start-up time.
bool ReadFile(const std::filesystem::path& file, std::vector<std::uint8_t>& out) {
    // Opening at the end makes tellg give the file's size, so the buffer can be sized before the
    // single read.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(out.data()), size);
    // A read that comes up short counts as a failure, so a partly filled buffer is not taken for
    // the file.
    return in.gcount() == size;
}

// "font NAME" and "fallback NAME" (repeatable) lines; "#" starts a comment line.
std::shared_ptr<LabelTemplate> ParseLabel(const std::string& text, std::string name) {
    auto t = std::make_shared<LabelTemplate>();
    t->Name = std::move(name);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key, value;
        // Blank lines yield no key and are skipped along with comments.
        if (!(words >> key) || key[0] == '#') continue;
        words >> value;
        // A later font line replaces an earlier one, while fallbacks add up in file order.
        if (key == "font") t->Font = value;
        else if (key == "fallback" && !value.empty()) t->Fallbacks.push_back(value);
    }
    if (t->Font.empty()) return nullptr;
    return t;
}

}  // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

// Accepts only relative paths with forward slashes whose parts are all real names. "ui/icon"
// passes; "/ui", "ui//icon", "ui/../icon" and "ui/" do not.
bool Resources::Safe(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != path.npos || path.find('\0') != path.npos)
        return false;
    size_t start = 0;
    // The <= lets the loop run once more after a final slash, so that the empty last part is seen
    // and refused.
    while (start <= path.size()) {
        size_t end = std::min(path.find('/', start), path.size());
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::filesystem::path Resources::Find(std::string_view path, std::initializer_list<const char*> extensions) const {
    for (const char* ext : extensions) {
        // The extension is appended, not swapped in: "icon.v2" looks for "icon.v2.svg". The first
        // extension in the list that names a regular file wins.
        std::filesystem::path file = root_ / (std::string(path) + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

void Resources::Miss(const std::string& key, std::string_view why) {
    // insert reports whether the key is new, so the warning is logged the first time only.
    if (missing_.insert(key).second) Log::Warning("resource " + key + ": " + std::string(why));
}

std::shared_ptr<Texture> Resources::Texture(std::string_view path, int pixels) {
    // The size is part of the key, so one image may be held at several sizes. Zero and negative
    // sizes both become "@0", the image's own size.
    std::string key = std::string(path) + "@" + std::to_string(std::max(0, pixels));
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    // The miss key leaves the size out, because a failure at one size stands for them all.
    std::string miss = "image:" + std::string(path);
    if (Known(miss)) return nullptr;
    if (!Safe(path)) {
        Miss(miss, "path leaves the resource folder");
        return nullptr;
    }
    std::filesystem::path file = Find(path, {".svg"});
    double w = 0, h = 0;
    if (file.empty() || !Svg::Size(file.string(), w, h)) {
        Miss(miss, file.empty() ? "not found" : "not a readable SVG");
        return nullptr;
    }
    double longer = std::max(w, h);
    // The longer side becomes the target and the other keeps the proportion: a 200 x 100 image at
    // 64 is drawn 64 x 32. With no size asked, the longer side is raised to kMinPixels if it is
    // smaller.
    double target = pixels > 0 ? pixels : std::max<double>(longer, kMinPixels);
    // At least one pixel, since a very thin image would round to nothing: 1000 x 1 at 64 gives a
    // height of 0.064.
    int tw = std::max(1, int(std::lround(w * target / longer)));
    int th = std::max(1, int(std::lround(h * target / longer)));
    auto texture = Svg::Render(file.string(), tw, th, std::string(path));
    if (!texture) {
        Miss(miss, "could not be drawn");
        return nullptr;
    }
    textures_.emplace(key, texture);
    return texture;
}

std::shared_ptr<Sprite> Resources::Sprite(std::string_view path, int pixels) {
    std::string key = std::string(path) + "@" + std::to_string(std::max(0, pixels));
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    auto texture = Texture(path, pixels);
    // Texture has already recorded the miss, so none is added here.
    if (!texture) return nullptr;
    auto sprite = Platform::Sprite::Whole(texture, 100);
    sprite->Name = std::string(path);
    sprites_.emplace(key, sprite);
    return sprite;
}

// The file read for a path that has not failed before; false, with the miss recorded, otherwise.
bool Resources::Read(const std::string& miss, std::string_view path, std::initializer_list<const char*> extensions,
                     std::filesystem::path& file, std::vector<std::uint8_t>& bytes) {
    if (Known(miss)) return false;
    if (!Safe(path)) {
        Miss(miss, "path leaves the resource folder");
        return false;
    }
    file = Find(path, extensions);
    // An empty file is treated as unreadable, so callers that get true have at least one byte.
    if (file.empty() || !ReadFile(file, bytes) || bytes.empty()) {
        Miss(miss, file.empty() ? "not found" : "not readable");
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> Resources::Clip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    // The prefix keeps kinds apart among the misses: a path with no sound may still name a font.
    std::string miss = "clip:" + std::string(path);
    std::filesystem::path file;
    std::vector<std::uint8_t> bytes;
    if (!Read(miss, path, {".wav"}, file, bytes)) return nullptr;
    auto clip = AudioClip::FromWav(bytes, std::string(path));
    if (!clip) {
        Miss(miss, "not a WAV file of PCM samples");
        return nullptr;
    }
    clips_.emplace(std::string(path), clip);
    return clip;
}

std::shared_ptr<const FontFile> Resources::Font(std::string_view path) {
    if (auto it = fonts_.find(path); it != fonts_.end()) return it->second;
    auto font = std::make_shared<FontFile>();
    // Read fills the new font's own fields, which saves copying the bytes. On failure the
    // half-made font is dropped before it reaches the cache. A .ttf is preferred to an .otf of the
    // same name.
    if (!Read("font:" + std::string(path), path, {".ttf", ".otf"}, font->File, font->Bytes)) return nullptr;
    font->Name = std::string(path);
    fonts_.emplace(std::string(path), font);
    return font;
}

std::shared_ptr<const LabelTemplate> Resources::Label(std::string_view path) {
    if (auto it = labels_.find(path); it != labels_.end()) return it->second;
    std::string miss = "label:" + std::string(path);
    std::filesystem::path file;
    std::vector<std::uint8_t> bytes;
    if (!Read(miss, path, {".label"}, file, bytes)) return nullptr;
    auto label = ParseLabel(std::string(bytes.begin(), bytes.end()), std::string(path));
    // The file was read but gave no font name, which counts as a miss like any other.
    if (!label) {
        Miss(miss, "names no font");
        return nullptr;
    }
    labels_.emplace(std::string(path), label);
    return label;
}

}  // namespace Tavrel::Platform
