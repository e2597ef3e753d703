#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/FontFile.h"
#include "platform/Rect.h"
#include "platform/Texture.h"

namespace Tavrel::Platform {

class FontFace;

// A font asset: a face sampled at a point size into atlas textures that grow as characters are
// asked for (dynamic population), with a character table (code point -> glyph index), a glyph
// table (glyph index -> metrics and atlas place) and a fallback list searched, in order and
// recursively, for characters it lacks. A font that cannot be read makes an asset with no
// characters, so texts fall back past it; the reason is warned once in the platform log.
class FontAsset {
public:
    struct Settings {
        float SamplingPointSize = 90;  // atlas pixels per em
        int Padding = 9;               // atlas pixels kept free around each glyph
        int AtlasWidth = 1024;
        int AtlasHeight = 1024;
        bool Dynamic = true;  // characters are added when texts first ask for them, not only when added
        bool MultiAtlas = true;  // a full atlas starts another instead of refusing glyphs
    };

    struct Glyph {
        unsigned Index = 0;
        float Advance = 0;  // atlas pixels (at the point size)
        float Left = 0;     // bitmap placement from the pen on the baseline, y up
        float Top = 0;
        int Width = 0;
        int Height = 0;
        int Atlas = -1;     // -1 for a glyph with no pixels (a space)
        Rect Region;        // atlas pixels from the lower-left corner
        bool Color = false; // keeps its own colours; a text's colour gives only its alpha
    };

    struct Character {
        char32_t Code = 0;
        unsigned Glyph = 0;
    };

    static std::shared_ptr<FontAsset> FromFile(const std::filesystem::path& file);
    static std::shared_ptr<FontAsset> FromFile(const std::filesystem::path& file, const Settings& settings);
    static std::shared_ptr<FontAsset> FromBytes(std::vector<std::uint8_t> bytes, std::string name);
    static std::shared_ptr<FontAsset> FromBytes(std::vector<std::uint8_t> bytes, std::string name,
                                                const Settings& settings);
    // The loader's font resource (file and bytes).
    static std::shared_ptr<FontAsset> FromFont(const FontFile& font);

    // The asset labels use when they are given none; set once the app's fonts are loaded.
    static std::shared_ptr<FontAsset> Default();
    static void SetDefault(std::shared_ptr<FontAsset> asset);

    std::string Name;
    // Searched in order for a character this asset cannot show; each asset once.
    std::vector<std::shared_ptr<FontAsset>> Fallbacks;
    // The bold face of this font, drawn for bold text; without one bold is drawn thickened.
    std::shared_ptr<FontAsset> Bold;

    const Settings& Setup() const { return settings_; }
    // The point size the face is sampled at, and the face's metrics at that size (y up).
    float PointSize() const { return settings_.SamplingPointSize; }
    float Ascender() const { return ascender_; }
    float Descender() const { return descender_; }
    float LineHeight() const { return lineHeight_; }
    float UnderlinePosition() const { return underlinePosition_; }
    float UnderlineThickness() const { return underlineThickness_; }
    // The face is itself a bold face (no thickening needed).
    bool BoldFace() const { return boldFace_; }
    // The font the asset was made from: its file (empty when made from bytes) and its bytes
    // (null when they could not be read).
    const std::filesystem::path& SourcePath() const { return path_; }
    const std::shared_ptr<const std::vector<std::uint8_t>>& SourceBytes() const { return bytes_; }
    // Whether the face opened; an asset without one has no characters.
    bool Usable() const { return face_ != nullptr; }
    const std::string& Problem() const { return problem_; }

    const std::unordered_map<char32_t, Character>& Characters() const { return characters_; }
    const std::unordered_map<unsigned, Glyph>& Glyphs() const { return glyphs_; }
    const std::vector<std::shared_ptr<Texture>>& Atlases() const { return atlases_; }

    // Whether this asset has the character (adding it from the face when dynamic); with
    // searchFallbacks, whether this asset or a fallback does.
    bool HasCharacter(char32_t code, bool searchFallbacks = false);
    // The character, added from the face when missing (also to an asset that is not dynamic);
    // null when the face lacks it.
    const Character* AddCharacter(char32_t code);
    // Adds each character; false, with the ones that could not be added in missing, when any fails.
    bool TryAddCharacters(std::u32string_view codes, std::u32string* missing = nullptr);
    // The glyph by its index in the face, rasterised into an atlas on first use (also glyphs no
    // code point maps to, such as a font's contextual forms); null when it cannot be made.
    const Glyph* AddGlyph(unsigned index);
    // Shows the glyph for the code point from now on, replacing what it showed before; false
    // when the glyph cannot be made.
    bool SetCharacter(char32_t code, unsigned glyphIndex);
    // The glyph showing the code point here or in the fallbacks (in order, recursively, each asset
    // once); owner is the asset holding it. Null when none has it.
    const Glyph* Find(char32_t code, const FontAsset** owner = nullptr);
    // The face's missing-glyph box (glyph 0), or null.
    const Glyph* Missing() { return Usable() ? AddGlyph(0) : nullptr; }

    // Hands changed atlas pixels to the renderer; called before drawing.
    void Flush() const;
    // Glyphs rasterised so far, by this asset.
    std::int64_t Rasterised() const { return rasterised_; }
    // Glyphs rasterised by every asset of the process (for tests and benchmarks).
    static std::int64_t RasterisedTotal();

    FontAsset(std::string name, std::filesystem::path path, std::shared_ptr<const std::vector<std::uint8_t>> bytes,
              const Settings& settings);
    ~FontAsset();

private:
    // The character; when add, made from the face if the asset lacks it.
    const Character* LookUp(char32_t code, bool add);
    const Glyph* FindIn(char32_t code, const FontAsset** owner, std::vector<const FontAsset*>& seen);
    bool Place(int w, int h, bool color, int& atlas, int& x, int& y);

    struct Shelf {
        int Y = 0;
        int Height = 0;
        int X = 0;
    };
    struct Packer {
        bool Color = false;
        std::vector<Shelf> Shelves;
        int Top = 0;
        bool Dirty = false;
    };

    Settings settings_;
    std::shared_ptr<FontFace> face_;
    std::filesystem::path path_;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::string problem_;
    float ascender_ = 0;
    float descender_ = 0;
    float lineHeight_ = 0;
    float underlinePosition_ = 0;
    float underlineThickness_ = 0;
    bool boldFace_ = false;
    std::unordered_map<char32_t, Character> characters_;
    std::unordered_map<char32_t, bool> absent_;  // code points the face was asked for and lacks
    std::unordered_map<unsigned, Glyph> glyphs_;
    std::unordered_map<unsigned, bool> failed_;  // glyph indices that could not be made
    std::vector<std::shared_ptr<Texture>> atlases_;
    mutable std::vector<Packer> packers_;
    std::int64_t rasterised_ = 0;
};

}  // namespace Tavrel::Platform
