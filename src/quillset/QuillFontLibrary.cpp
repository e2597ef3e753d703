/*
 * Turns font descriptions, file paths and raw bytes into font assets and shares them through one
 * process-wide State. Load and LoadFromFile build a key, look in the cache and then in the failed
 * set, and only then build an asset. Load tries the font's own data first and falls back to
 * QuillFontBytes, while LoadFromFile reads the file and hands the bytes to LoadFromBytes. A built
 * asset also gets a byte provider in QuillFontSource, from which QuillFontJoiner by default reads
 * the joining rules later. SetFolders must run before paths relative to those folders can be
 * found.
 */
#include "quillset/QuillFontLibrary.h"

#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "quillset/QuillFontBytes.h"
#include "quillset/QuillFontJoiner.h"
#include "quillset/QuillLog.h"

namespace Quillset {

using Tavrel::Platform::FontAsset;
using Tavrel::Platform::FontFile;

namespace {
// The cache owns its assets, so they live at least until ClearCache. Keys start with "font:" or
// "path:", which keeps the two loaders apart in the shared containers. No lock is taken, so
// callers must not use the library from two threads at once.
struct State {
    std::map<std::string, std::shared_ptr<FontAsset>> cache;
    std::set<std::string> failed;
    std::filesystem::path streaming, persistent;
};
State& S() {
    static State state;
    return state;
}

// A null result comes with a reason in error. An empty file gives a non-null, empty buffer, which
// LoadFromBytes rejects.
QuillBytes ReadAll(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "it cannot be opened";
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<std::uint8_t>>((std::istreambuf_iterator<char>(in)),
                                                             std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "reading it failed";
        return nullptr;
    }
    return bytes;
}

bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    // The error_code overload makes a missing or unreachable path count as no file instead of
    // throwing.
    return std::filesystem::is_regular_file(p, ec);
}

// Slashes are trimmed on both sides of the seam, so "/data/" and "/fonts/a.ttf" give
// "/data/fonts/a.ttf". The path operator / would drop the folder when the second part is absolute.
std::filesystem::path Join(const std::filesystem::path& folder, std::string path) {
    while (!path.empty() && path.front() == '/') path.erase(path.begin());
    std::string base = folder.string();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/" + path;
}
}  // namespace

FontAsset::Settings QuillFontLibrary::AssetSettings() {
    FontAsset::Settings s;
    s.SamplingPointSize = SamplingPointSize;
    s.Padding = AtlasPadding;
    s.AtlasWidth = AtlasSize;
    s.AtlasHeight = AtlasSize;
    s.Dynamic = true;
    s.MultiAtlas = true;
    return s;
}

void QuillFontLibrary::SetFolders(std::filesystem::path streaming, std::filesystem::path persistent) {
    S().streaming = std::move(streaming);
    S().persistent = std::move(persistent);
}

std::shared_ptr<FontAsset> QuillFontLibrary::Load(const std::shared_ptr<const FontFile>& font) {
    if (!font) return nullptr;
    State& s = S();
    // Identity is name plus path, as in "font:Body|/fonts/a.ttf"; separate FontFile objects that
    // agree on both share one asset.
    std::string key = "font:" + font->Name + "|" + font->File.string();
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    if (s.failed.count(key)) return nullptr;
    std::string name = font->Name.empty() ? font->File.stem().string() : font->Name;
    // Only the part after the last slash is kept, so "Fonts/Body" becomes "Body".
    if (std::size_t slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    std::shared_ptr<FontAsset> asset;
    std::string refusal;
    try {
        if (!font->Bytes.empty()) {
            asset = FontAsset::FromBytes(font->Bytes, name, AssetSettings());
        } else if (!font->File.empty()) {
            asset = FontAsset::FromFile(font->File, AssetSettings());
        }
        // An unusable asset is dropped like one that threw, so the fallback below still gets its
        // turn. The reason is kept for the warning in case that fails too.
        if (asset && !asset->Usable()) {
            refusal = asset->Problem();
            asset.reset();
        }
    } catch (const std::exception& e) {
        refusal = e.what();
        asset.reset();
    } catch (...) {
        asset.reset();
    }
    if (asset) {
        asset->Name = name + " (QuillMesh)";
        // The provider shares ownership of the FontFile, so the bytes can still be fetched after
        // the caller lets go of the font.
        std::shared_ptr<const FontFile> keep = font;
        QuillFontSource::Remember(asset.get(), [keep] { return QuillFontBytes::For(*keep); });
    } else if (QuillBytes baked = QuillFontBytes::For(*font); baked && !baked->empty()) {
        // LoadFromBytes names the asset and registers its provider itself, so this branch does
        // neither.
        asset = LoadFromBytes(baked, name);
    }
    if (!asset) {
        // From here on this key returns null without a new attempt or warning, until ClearCache
        // empties the set.
        s.failed.insert(key);
        std::string warning = "'" + name +
                              "' produced no font asset and no file could be read for it. Check that the font "
                              "resource holds the font file's data and, in a build, that the font-bytes table "
                              "was baked.";
        if (!refusal.empty()) warning += "\n" + refusal;
        warning += "\nThis is said once; after fixing it, recompile or use \"Quillset ▸ Clear Font Cache\" to try again.";
        QuillLog::Warn(warning);
        return nullptr;
    }
    s.cache.emplace(key, asset);
    return asset;
}

std::shared_ptr<FontAsset> QuillFontLibrary::LoadFromFile(const std::string& given) {
    if (given.empty()) return nullptr;
    std::string path = given;
    for (char& c : path)
        if (c == '\\') c = '/';
    State& s = S();
    std::filesystem::path file;
    if (IsFile(path)) file = path;
    else if (!s.streaming.empty() && IsFile(Join(s.streaming, path))) file = Join(s.streaming, path);
    else if (!s.persistent.empty() && IsFile(Join(s.persistent, path))) file = Join(s.persistent, path);
    // A path that is not found is not marked as failed, so a file that appears later is picked up
    // by the next call.
    if (file.empty()) {
        QuillLog::Warn("No font file at '" + given + "'.");
        return nullptr;
    }
    // The key uses the resolved file and not the given text, so "fonts\a.ttf" and "fonts/a.ttf"
    // share one asset.
    std::string key = "path:" + file.string();
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    if (s.failed.count(key)) return nullptr;
    std::string error;
    QuillBytes bytes = ReadAll(file, error);
    // A read error is not remembered either; only bytes that yield no asset put the key in the
    // failed set.
    if (!bytes) {
        QuillLog::Warn("Could not read '" + given + "': " + error);
        return nullptr;
    }
    auto asset = LoadFromBytes(bytes, file.stem().string());
    if (!asset) {
        s.failed.insert(key);
        return nullptr;
    }
    // This provider reads the file again on each request, whereas the one set by LoadFromBytes
    // holds the whole buffer.
    RememberFile(asset.get(), file);
    s.cache.emplace(key, asset);
    return asset;
}

std::shared_ptr<FontAsset> QuillFontLibrary::LoadFromBytes(QuillBytes bytes, const std::string& name) {
    if (!bytes || bytes->empty()) return nullptr;
    std::shared_ptr<FontAsset> asset;
    try {
        asset = FontAsset::FromBytes(*bytes, name, AssetSettings());
    } catch (const std::exception& e) {
        QuillLog::Warn(std::string("Could not build a font asset from bytes: ") + e.what());
        return nullptr;
    } catch (...) {
        QuillLog::Warn("Could not build a font asset from bytes.");
        return nullptr;
    }
    if (!asset || !asset->Usable()) {
        QuillLog::Warn("Could not build a font asset from bytes: " + (asset ? asset->Problem() : std::string()));
        return nullptr;
    }
    if (!name.empty()) asset->Name = name + " (QuillMesh)";
    // The lambda shares ownership of the buffer, which therefore stays in memory as long as the
    // provider is kept.
    QuillFontSource::Remember(asset.get(), [bytes] { return bytes; });
    return asset;
}

void QuillFontLibrary::RememberFile(const FontAsset* asset, const std::filesystem::path& path) {
    if (!asset || path.empty()) return;
    // The path is captured by value because the provider runs long after this call. It yields null
    // if the file has gone by then.
    QuillFontSource::Remember(asset, [path]() -> QuillBytes {
        if (!IsFile(path)) return nullptr;
        std::string error;
        return ReadAll(path, error);
    });
}

// Byte providers and joiners are looked up by asset address, so they are cleared together with the
// assets. Assets still held elsewhere survive, but joiner pointers obtained earlier must not be
// used after this.
std::int32_t QuillFontLibrary::ClearCache() {
    auto count = static_cast<std::int32_t>(S().cache.size());
    S().cache.clear();
    S().failed.clear();
    QuillFontSource::Clear();
    QuillFontJoiner::Clear();
    return count;
}

std::int32_t QuillFontLibrary::CachedCount() { return static_cast<std::int32_t>(S().cache.size()); }

}  // namespace Quillset
