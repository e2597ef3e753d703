/*
 * Exercises the font cache and the table of baked font bytes. The library turns a font resource or
 * a file path into one shared asset, and reports a failure through the log handler, which the
 * first test captures. Folders, cache and handler are shared by the whole process, so the test
 * empties the cache and resets the library's folders at its end. The second test writes a small
 * table by hand and looks fonts up in it.
 */
#include "quillset/QuillFontLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "FontFixture.h"
#include "quillset/QuillFontBytes.h"
#include "quillset/QuillLog.h"

using namespace Quillset;
using Tavrel::Platform::FontFile;

namespace {

// Collects log lines for as long as it lives, then puts the former handler back. The handler holds
// this object's address, so it must stay where it was made.
struct Warnings {
    std::vector<std::string> lines;
    // Declared after lines, so the vector exists before the handler can write to it.
    QuillLog::Handler previous = QuillLog::SetHandler([this](const std::string& s) { lines.push_back(s); });
    ~Warnings() { QuillLog::SetHandler(previous); }
};

std::shared_ptr<const FontFile> Resource(const std::string& name, std::vector<std::uint8_t> bytes) {
    auto f = std::make_shared<FontFile>();
    f->Name = name;
    f->Bytes = std::move(bytes);
    return f;
}

}  // namespace

TEST(QuillFontLibrary, OneAssetPerFontAndOneWarningPerFailure) {
    Warnings warnings;
    auto vazirmatn = Resource("Tavrel/Fonts/Vazirmatn-Regular", FontFixture::ReadFile(FontFixture::RealFonts()[0].path));
    auto asset = QuillFontLibrary::Load(vazirmatn);
    ASSERT_NE(asset, nullptr);
    // The last part of the resource path, with a suffix added.
    EXPECT_EQ(asset->Name, "Vazirmatn-Regular (QuillMesh)");
    EXPECT_EQ(QuillFontLibrary::Load(vazirmatn), asset);

    // Not a font, and no baked bytes under its name.
    QuillFontBytes::SetFolder("/nonexistent");
    auto broken = Resource("Tavrel/Fonts/Broken", {1, 2, 3, 4});
    EXPECT_EQ(QuillFontLibrary::Load(broken), nullptr);
    EXPECT_EQ(QuillFontLibrary::Load(broken), nullptr);
    ASSERT_EQ(warnings.lines.size(), 1u);
    // rfind from position 0 tests for a prefix.
    EXPECT_EQ(warnings.lines[0].rfind("[QuillMesh] 'Broken' produced no font asset and no file could be read for it.", 0), 0u);
    EXPECT_NE(warnings.lines[0].find("\nThis is said once; after fixing it, recompile or use \"Quillset ▸ Clear Font Cache\" to try again."),
              std::string::npos);

    // A relative path is looked for in the streaming folder before the persistent one.
    auto root = std::filesystem::temp_directory_path() / ("quill-library-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "streaming/fonts");
    std::filesystem::create_directories(root / "persistent/fonts");
    // Both folders get a Face.ttf made from different fonts, so BoldFace below tells which one was
    // chosen.
    std::filesystem::copy_file(FontFixture::RealFonts()[0].path, root / "streaming/fonts/Face.ttf");
    std::filesystem::copy_file(FontFixture::RealFonts()[1].path, root / "persistent/fonts/Face.ttf");
    QuillFontLibrary::SetFolders(root / "streaming", root / "persistent");
    auto fromFile = QuillFontLibrary::LoadFromFile("fonts\\Face.ttf");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_FALSE(fromFile->BoldFace());
    EXPECT_EQ(fromFile->Name, "Face (QuillMesh)");
    // Backslash and slash spellings of one path must share a cache entry.
    EXPECT_EQ(QuillFontLibrary::LoadFromFile("fonts/Face.ttf"), fromFile);
    EXPECT_EQ(QuillFontLibrary::LoadFromFile("fonts/None.ttf"), nullptr);
    EXPECT_EQ(warnings.lines.back(), "[QuillMesh] No font file at 'fonts/None.ttf'.");

    // At least the resource's asset and Face; other tests in the process may have cached more.
    EXPECT_GE(QuillFontLibrary::ClearCache(), 2);
    EXPECT_EQ(QuillFontLibrary::CachedCount(), 0);
    QuillFontLibrary::SetFolders({}, {});
    std::filesystem::remove_all(root);
}

TEST(QuillFontBytesTable, FindsAFontByItsPathThenByItsName) {
    auto file = std::filesystem::temp_directory_path() / ("quill-bytes-" + std::to_string(::getpid()));
    {
        // The inner block closes the stream, so the bytes are on disk before Read.
        std::ofstream out(file, std::ios::binary);
        // Each row is a path, a tab and a length; an empty line ends the rows and the data follows
        // in row order. Lengths 3 and 2 split "abcxy" into "abc" and "xy".
        out << "QMFB\nTavrel/Fonts/A\t3\nOther/Fonts/B\t2\n\nabcxy";
    }
    auto table = QuillFontBytesTable::Read(file);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Rows().size(), 2u);
    // The second path is not in the table, but its last part, B, matches Other/Fonts/B. The third
    // matches neither way.
    FontFile same{"Tavrel/Fonts/A", {}, {}}, byName{"Elsewhere/B", {}, {}}, none{"Tavrel/Fonts/C", {}, {}};
    EXPECT_EQ(*table->For(same), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(*table->For(byName), (std::vector<std::uint8_t>{'x', 'y'}));
    EXPECT_EQ(table->For(none), nullptr);
    EXPECT_EQ(*table->ForName("B (QuillMesh)"), (std::vector<std::uint8_t>{'x', 'y'}));
    std::filesystem::remove(file);
    EXPECT_FALSE(QuillFontBytesTable::Read(file));
}
