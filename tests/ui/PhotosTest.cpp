/*
 * Checks the photo code from the bytes up: reading the orientation, turning and shrinking, then
 * recording, loading, deleting and picking, and last the sheet that asks for a photo. The early
 * tests call plain functions on pictures made in memory. PhotoStore runs on the booted app: Put
 * writes a source file, Photos::Record stores it, and the stored file is read back and judged by
 * its quadrant colours. Picks are scripted on the desktop plugin first, and their answers are
 * checked after Native::Poll. PhotoSheet uses a shell of its own and reads the sheet's labels.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PhotoFixture.h"
#include "ShownToasts.h"
#include "UiFixture.h"
#include "app/App.h"
#include "core/Json.h"
#include "core/PhotoV.h"
#include "core/Sink.h"
#include "core/TaskV.h"
#include "loc/Loc.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "ui/Art.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/UIX.h"

namespace Tavrel::UI::PhotoTesting {
namespace {

using Platform::Texture;

// The colour name of a pixel counted from the top row, read loosely (the JPEG codec is lossy).
std::string ColourAt(const Texture& t, int x, int yTop) {
    const std::uint8_t* p = t.Bytes().data() + (static_cast<std::size_t>(t.Height() - 1 - yTop) * t.Width() + x) * 4;
    // Values from 96 to 160 are neither on nor off, so a pixel blended across two quadrants reads
    // as "mixed" and fails instead of passing for its nearest colour.
    auto on = [](std::uint8_t v) { return v > 160; };
    auto off = [](std::uint8_t v) { return v < 96; };
    if (on(p[0]) && on(p[1]) && on(p[2])) return "white";
    if (on(p[0]) && off(p[1]) && off(p[2])) return "red";
    if (off(p[0]) && on(p[1]) && off(p[2])) return "green";
    if (off(p[0]) && off(p[1]) && on(p[2])) return "blue";
    return "mixed";
}

// The colours at the middle of the quadrants: top-left, top-right, bottom-left, bottom-right.
std::vector<std::string> Corners(const Texture& t) {
    // Sampling at the quarter points stays clear of the seams, where JPEG and shrinking blend
    // colours: an 80 x 60 picture is read at x 20 and 60, y 15 and 45.
    int w = t.Width(), h = t.Height();
    return {ColourAt(t, w / 4, h / 4), ColourAt(t, w * 3 / 4, h / 4), ColourAt(t, w / 4, h * 3 / 4),
            ColourAt(t, w * 3 / 4, h * 3 / 4)};
}

const std::vector<std::string> Upright{"red", "green", "blue", "white"};

// --- The EXIF reader ---

TEST(PhotoExif, ReadsTheOrientationOrOne) {
    std::string jpeg = Jpeg(8, 8);
    std::string exif6 = Segment(0xE1, ExifBody(6, false));
    // The sum is start marker, segment header, EXIF prefix, TIFF header, entry count and first
    // entry, then 6 of the orientation entry's 12 bytes. Its value begins at byte 8 of the entry,
    // so it is missing.
    std::string truncated = With(jpeg, exif6).substr(0, 2 + 4 + 6 + 8 + 2 + 12 + 6);  // cut inside the orientation entry
    std::string farIfd = ExifBody(6, false);
    // Added to a base in 32 bits, this offset would wrap round to a small one and slip past a
    // plain bounds check.
    farIfd.replace(6 + 4, 4, "\xFF\xFF\xFF\xFF");  // first IFD offset 4 GiB on
    std::string noEntries = std::string("Exif\0\0", 6) + "II" + std::string("\x2A\0\x08\0\0\0\0\0", 8);
    std::string otherTag = ExifBody(6, false);
    otherTag[6 + 8 + 2 + 12] = '\x13';  // the orientation entry's tag becomes 0x0113
    // The walk over the segments ends at the scan, so the EXIF segment put after it is not looked
    // at.
    std::string sos = Segment(0xDA, std::string(10, '\0'));
    // The raw strings state their length because they hold zero bytes. The last one is split
    // before "Exif" because a hex escape takes every hex digit that follows, and E is one.
    struct Case {
        const char* name;
        std::string bytes;
        int want;
    } cases[] = {
        {"no APP1 at all", jpeg, 1},
        {"little-endian 6", With(jpeg, exif6), 6},
        {"big-endian 6", With(jpeg, Segment(0xE1, ExifBody(6, true))), 6},
        {"big-endian 3", With(jpeg, Segment(0xE1, ExifBody(3, true))), 3},
        {"8 is kept", With(jpeg, Segment(0xE1, ExifBody(8, false))), 8},
        {"0 reads as 1", With(jpeg, Segment(0xE1, ExifBody(0, false))), 1},
        {"9 reads as 8", With(jpeg, Segment(0xE1, ExifBody(9, true))), 8},
        {"65535 reads as 8", With(jpeg, Segment(0xE1, ExifBody(65535, false))), 8},
        {"XMP first, then EXIF", With(jpeg, Segment(0xE1, Xmp()) + Segment(0xE1, ExifBody(6, true))), 6},
        {"XMP only", With(jpeg, Segment(0xE1, Xmp())), 1},
        {"scan before EXIF", With(jpeg, sos + Segment(0xE1, ExifBody(6, false))), 1},
        {"entry cut off by the end", truncated, 1},
        {"IFD offset past the end", With(jpeg, Segment(0xE1, farIfd)), 1},
        {"no entries", With(jpeg, Segment(0xE1, noEntries)), 1},
        {"no orientation tag", With(jpeg, Segment(0xE1, otherTag)), 1},
        {"PNG", Png(4, 4), 1},
        {"empty", "", 1},
        {"six bytes", std::string("\xFF\xD8\xFF\xE1\x00\x08", 6), 1},
        {"segment length past the end", std::string("\xFF\xD8\xFF\xE0\xFF\xFF\0\0\0\0\0", 11), 1},
        {"no marker byte", std::string("\xFF\xD8\x00\xE1\x00\x10" "Exif\0\0II", 14), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Photos::ExifOrientation(c.bytes), c.want) << c.name;
}

// --- Turning and shrinking ---

// A 3 x 2 picture of six grey levels, read top row first.
std::shared_ptr<Texture> Six() {
    auto t = std::make_shared<Texture>(3, 2);
    int v = 10;
    // SetPixel32 counts y from the bottom, hence 1 - yTop. The level goes into red alone, the
    // channel that Rows reads.
    for (int yTop = 0; yTop < 2; ++yTop)
        for (int x = 0; x < 3; ++x, v += 10) t->SetPixel32(x, 1 - yTop, static_cast<std::uint8_t>(v), 0, 0, 255);
    return t;
}

std::vector<std::vector<int>> Rows(const Texture& t) {
    std::vector<std::vector<int>> rows;
    for (int yTop = 0; yTop < t.Height(); ++yTop) {
        rows.emplace_back();
        for (int x = 0; x < t.Width(); ++x)
            rows.back().push_back(t.Bytes()[(static_cast<std::size_t>(t.Height() - 1 - yTop) * t.Width() + x) * 4]);
    }
    return rows;
}

// Mirrored orientations get the same turn as their unmirrored partner: 4 turns like 3, 5 like 6
// and 7 like 8, while 2 stays as it is. Values outside 1 to 8 turn nothing.
TEST(PhotoOrient, TurnsUprightAndNeverMirrors) {
    // 10 20 30
    // 40 50 60
    using R = std::vector<std::vector<int>>;
    const R same{{10, 20, 30}, {40, 50, 60}};
    const R half{{60, 50, 40}, {30, 20, 10}};
    // The left column read upwards, 40 then 10, becomes the top row, and 3 x 2 becomes 2 x 3.
    const R clockwise{{40, 10}, {50, 20}, {60, 30}};
    const R counter{{30, 60}, {20, 50}, {10, 40}};
    struct Case {
        int orientation;
        R want;
    } cases[] = {{0, same},     {1, same},      {2, same},    {3, half},    {4, half},
                 {5, clockwise}, {6, clockwise}, {7, counter}, {8, counter}, {9, same}};
    for (const Case& c : cases) {
        auto in = Six();
        auto out = Photos::Orient(in, c.orientation);
        EXPECT_EQ(Rows(*out), c.want) << c.orientation;
        EXPECT_EQ(Rows(*in), same) << "the input is left as it was";
        if (c.want == same) {
            EXPECT_EQ(out, in) << c.orientation << " hands back the same image";
        }
    }
}

// The longer side comes down to the bound and the other keeps the proportion: 4000 x 3000 at 1600
// gives 3000 * 1600 / 4000 = 1200. A picture within the bound is handed back as the same object,
// not enlarged or copied.
TEST(PhotoShrink, BoundsTheLongerSide) {
    struct Case {
        const char* name;
        int w, h, max, wantW, wantH;
    } cases[] = {
        {"fits", 1200, 900, 1600, 1200, 900},
        {"exactly the bound", 1600, 40, 1600, 1600, 40},
        {"landscape", 4000, 3000, 1600, 1600, 1200},
        {"portrait", 300, 400, 100, 75, 100},
        {"a strip keeps a row", 3000, 2, 1600, 1600, 1},
        {"thumbnail", 1600, 1200, 280, 280, 210},
        {"half rounds to even", 10, 5, 4, 4, 2},  // 2.0 exactly
        {"1.5 rounds to 2", 8, 3, 4, 4, 2},
    };
    for (const Case& c : cases) {
        auto in = std::make_shared<Texture>(c.w, c.h);
        in->Fill({0.2f, 0.4f, 0.6f, 1});
        auto out = Photos::Shrink(in, c.max);
        EXPECT_EQ(out->Width(), c.wantW) << c.name;
        EXPECT_EQ(out->Height(), c.wantH) << c.name;
        if (c.wantW == c.w && c.wantH == c.h) {
            EXPECT_EQ(out, in) << c.name;
        }
    }
}

TEST(PhotoShrink, AveragesWhatItCovers) {
    // Columns alternate black and white; halved, every pixel is the grey between.
    auto in = std::make_shared<Texture>(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t v = x % 2 ? 255 : 0;
            in->SetPixel32(x, y, v, v, v, 255);
        }
    auto out = Photos::Shrink(in, 4);
    ASSERT_EQ(out->Width(), 4);
    // Each output pixel covers a 2 x 2 block with two black and two white pixels, so it averages
    // 127.5. Picking one source pixel would give 0 or 255.
    for (std::size_t i = 0; i < out->Bytes().size(); i += 4) {
        EXPECT_NEAR(out->Bytes()[i], 128, 1);
        EXPECT_EQ(out->Bytes()[i + 3], 255);
    }
}

// --- Recording, loading and deleting ---

struct PhotoStore : PhotoTest {
    // The task is put into the database too, and its title is what Record is expected to use as
    // the caption.
    std::optional<Core::TaskV> Task() {
        auto doc = std::make_shared<Core::Doc>("task", "t_walk", Core::Json::ParseObject(R"({"title":"Walk"})"));
        App::Db().Put(doc, now);
        return Core::TaskV(doc);
    }
    std::shared_ptr<Texture> Stored(const std::string& id) {
        return Platform::Decoder::Decode(ReadFile(PathOf(id)), {Photos::MaxBytes, 4096});
    }
};

TEST_F(PhotoStore, StoresUprightAndBounded) {
    // Shown upright, a quarter turn clockwise puts the stored bottom-left (blue) at the top-left;
    // a half turn puts the bottom-right (white) there.
    const std::vector<std::string> clockwise{"blue", "red", "white", "green"};
    const std::vector<std::string> half{"white", "blue", "green", "red"};
    struct Case {
        const char* name;
        std::string bytes;
        // Sides after the turn: 4000 x 3000 with EXIF 6 stands 3000 x 4000 upright and is then
        // shrunk to 1200 x 1600.
        int wantW, wantH;
        std::vector<std::string> corners;  // none for a strip
    } cases[] = {
        {"big landscape", Jpeg(4000, 3000), 1600, 1200, Upright},
        {"fits already", Jpeg(1200, 900), 1200, 900, Upright},
        {"strip", Jpeg(3000, 2), 1600, 1, {}},
        {"portrait stored sideways, EXIF 6", With(Jpeg(4000, 3000), Segment(0xE1, ExifBody(6, false))), 1200, 1600,
         clockwise},
        {"EXIF 6 big-endian", With(Jpeg(400, 300), Segment(0xE1, ExifBody(6, true))), 300, 400, clockwise},
        {"XMP before EXIF 3", With(Jpeg(800, 600), Segment(0xE1, Xmp()) + Segment(0xE1, ExifBody(3, true))), 800, 600,
         half},
        {"odd EXIF: orientation 0", With(Jpeg(80, 60), Segment(0xE1, ExifBody(0, false))), 80, 60, Upright},
        {"PNG from the gallery", Png(640, 480), 640, 480, Upright},
    };
    for (const Case& c : cases) {
        // JPEG and PNG sources alike are named "in", without an extension, so the format has to be
        // told from the bytes.
        std::optional<std::string> id = Photos::Record(Put("in", c.bytes).string(), std::nullopt, kDay, "gallery");
        ASSERT_TRUE(id) << c.name;
        auto stored = ReadFile(PathOf(*id));
        ASSERT_TRUE(stored.starts_with("\xFF\xD8")) << c.name << ": stored as a JPEG";
        auto size = Platform::Decoder::Measure(stored);
        EXPECT_EQ(size->W, c.wantW) << c.name;
        EXPECT_EQ(size->H, c.wantH) << c.name;
        EXPECT_EQ(Photos::ExifOrientation(stored), 1) << c.name << ": stored upright, without EXIF";
        if (!c.corners.empty()) {
            EXPECT_EQ(Corners(*Stored(*id)), c.corners) << c.name;
        }
    }
}

TEST_F(PhotoStore, RecordsThePhotoDocument) {
    auto id = Photos::Record(Put("in.jpg", Jpeg(400, 300)).string(), Task(), kDay, "camera");
    ASSERT_TRUE(id);
    EXPECT_TRUE(id->starts_with("ph_"));
    // The prefix takes 3 characters and leaves 16 for the rest.
    EXPECT_EQ(id->size(), 19u);
    auto doc = App::Db().Get("photo", *id);
    ASSERT_TRUE(doc);
    std::string bytes = std::to_string(ReadFile(PathOf(*id)).size());
    // Comparing the written text pins the order of the fields as well as their values. The sizes
    // and the byte count are those of the stored file, and the completion id joins the task id and
    // the day.
    EXPECT_EQ(Core::Json::Write(Core::Json(doc->Data)),
              R"({"takenAt":1717243200000,"day":"2024-06-01","w":400,"h":300,"bytes":)" + bytes +
                  R"(,"source":"camera","taskId":"t_walk","completionId":"c_t_walk_2024-06-01","caption":"Walk"})");
    // One entry only: the task that Task() put straight into the database is not logged.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].Type, "photo.create");
    EXPECT_EQ(PathOf(*id), (App::Store().PhotoDir() / (*id + ".jpg")).string());

    // Without a task the three fields that come from it are left out, not written as null or
    // empty.
    auto plain = Photos::Record(Put("in.jpg", Jpeg(40, 30)).string(), std::nullopt, kDay, "gallery");
    EXPECT_EQ(Core::Json::Write(Core::Json(App::Db().Get("photo", *plain)->Data)),
              R"({"takenAt":1717243200000,"day":"2024-06-01","w":40,"h":30,"bytes":)" +
                  std::to_string(ReadFile(PathOf(*plain)).size()) + R"(,"source":"gallery"})");
}

TEST_F(PhotoStore, RefusesWhatItCannotOrMayNotDecode) {
    std::string huge = Jpeg(16, 16);
    // FF C0 opens the frame header: two length bytes and one precision byte follow, then the
    // height at offsets 5 and 6. The assertion stops the test if the encoder writes another kind
    // of frame, before the wrong bytes are patched.
    std::size_t sof = huge.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    huge[sof + 5] = '\x7F';  // claims 32767 rows
    huge[sof + 6] = '\xFF';
    struct Case {
        const char* name;
        // The oversized case is a valid small JPEG followed by padding, so its byte count alone is
        // what can get it refused.
        std::string bytes;
    } cases[] = {
        {"not a picture", "hello, this is text"},
        {"empty file", ""},
        {"cut after the header", Jpeg(64, 64).substr(0, 300)},
        {"claims more rows than allowed", huge},
        {"more bytes than allowed", Jpeg(8, 8) + std::string(Photos::MaxBytes, '\0')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Photos::Record(Put("bad", c.bytes).string(), std::nullopt, kDay, "gallery"), std::nullopt) << c.name;
    // Checked after all the refusals: none may leave a document or a partly written file behind.
    EXPECT_EQ(App::Db().All("photo").begin(), App::Db().All("photo").end());
    EXPECT_TRUE(fs::is_empty(App::Store().PhotoDir()));
    // A source that cannot be opened throws, unlike one that opens but does not decode, which
    // answers none.
    EXPECT_THROW(Photos::Record((root / "absent.jpg").string(), std::nullopt, kDay, "gallery"), std::exception);
}

TEST_F(PhotoStore, LoadsAtTheAskedSize) {
    auto id = Photos::Record(Put("in.jpg", Jpeg(4000, 3000)).string(), std::nullopt, kDay, "camera");
    ASSERT_TRUE(id);
    auto thumb = Photos::Load(*id, 280);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->Width(), 280);
    EXPECT_EQ(thumb->Height(), 210);
    EXPECT_EQ(Corners(*thumb), Upright);
    // The default bound is 900 on the longer side: the stored 1600 x 1200 gives 1200 * 900 / 1600
    // = 675.
    auto full = Photos::Load(*id);
    EXPECT_EQ(full->Width(), 900);
    EXPECT_EQ(full->Height(), 675);
    // A bound above the stored size does not enlarge the picture.
    auto own = Photos::Load(*id, 5000);
    EXPECT_EQ(own->Width(), 1600);

    // The id has the prefix and the length of a recorded one, so it is the absent file that makes
    // this null.
    EXPECT_EQ(Photos::Load("ph_notstoredhere000"), nullptr);
    WriteFile(PathOf("ph_broken"), "not a jpeg");
    EXPECT_EQ(Photos::Load("ph_broken"), nullptr);
}

TEST_F(PhotoStore, IdsThatCouldNameAnyOtherFileTouchNoPath) {
    WriteFile(root / "secret.jpg", Jpeg(8, 8));
    // The folder has to exist for the first id to mean anything: a path through ".." does not
    // resolve below a missing folder, and the load would fail for that reason instead.
    fs::create_directories(App::Store().PhotoDir());
    for (std::string id : std::vector<std::string>{"../../secret", "/etc/passwd", "ph_a/../../b", "", std::string("ph_\0x", 5)}) {
        // Cleared for each id, so that the two lines counted below belong to it alone.
        Core::Sink::Clear();
        EXPECT_EQ(Photos::Load(id), nullptr) << id;
        Photos::Delete(id);
        EXPECT_EQ(Core::Sink::Lines().size(), 2u) << id << ": one line for the load, one for the delete";
    }
    EXPECT_TRUE(fs::exists(root / "secret.jpg"));
}

TEST_F(PhotoStore, DeleteRemovesTheFileThenTheDocument) {
    auto id = Photos::Record(Put("in.jpg", Jpeg(40, 30)).string(), std::nullopt, kDay, "camera");
    ASSERT_TRUE(id);
    Photos::Delete(*id);
    EXPECT_FALSE(fs::exists(PathOf(*id)));
    // The document is flagged, not dropped: Get still finds it after the delete.
    ASSERT_TRUE(App::Db().Get("photo", *id));
    EXPECT_TRUE(App::Db().Get("photo", *id)->Deleted);
    EXPECT_EQ(logs.back().Type, "photo.delete");

    // Recorded on another device: no file here, the document still goes.
    App::Db().Put(std::make_shared<Core::Doc>("photo", "ph_elsewhere"), now);
    Photos::Delete("ph_elsewhere");
    EXPECT_TRUE(App::Db().Get("photo", "ph_elsewhere")->Deleted);
}

// --- Picking through the plugin ---

struct Pick {
    int calls = 0;
    std::optional<std::string> id;
};

TEST_F(PhotoStore, PickRecordsAndDeletesOnlyTheCopyInTheCache) {
    fs::path mine = Put("holiday.jpg", Jpeg(64, 48));
    plugin->ScriptImage(mine.string());
    Pick pick;
    // The first argument chooses the source: false is recorded as "gallery", true as "camera".
    Photos::Get(false, Task(), kDay, [&](std::optional<std::string> id) {
        ++pick.calls;
        pick.id = id;
    });
    Native::Poll();
    ASSERT_EQ(pick.calls, 1);
    ASSERT_TRUE(pick.id);
    EXPECT_EQ(Core::PhotoV(App::Db().Get("photo", *pick.id)).Source(), "gallery");
    EXPECT_TRUE(fs::exists(mine)) << "the user's own picture stays";
    EXPECT_TRUE(fs::is_empty(Photos::Cache)) << "the plugin's copy is gone";

    // A copy handed over from outside the cache is not the app's to delete.
    fs::path elsewhere = root / "elsewhere";
    // The plugin got its temp folder as a string when it was installed, so its copies still land
    // in root/cache, which now lies outside Photos::Cache. TearDown puts the setting back.
    Photos::Cache = elsewhere;
    plugin->ScriptImage(mine.string());
    // `pick.id` still holds the first answer here; the "camera" source checked below shows that a
    // new one replaced it.
    Photos::Get(true, std::nullopt, kDay, [&](std::optional<std::string> id) { pick.id = id; });
    Native::Poll();
    ASSERT_TRUE(pick.id);
    EXPECT_EQ(Core::PhotoV(App::Db().Get("photo", *pick.id)).Source(), "camera");
    EXPECT_FALSE(fs::is_empty(root / "cache"));
}

TEST_F(PhotoStore, PickFailuresToastAndAnswerNone) {
    // The toasts on the shell's effects layer, as text|icon.
    auto toasts = [] {
        std::vector<std::string> out;
        for (const ShownToast& t : ToastsOn(Shell::I->FxLayer, {"image"})) out.push_back(t.Text + "|" + t.Icon);
        return out;
    };
    // Set before the expected text is looked up, so that it and the toasts are in the same
    // language.
    Core::Loc::Lang = "en";
    std::string failed = Core::Loc::T("ph.failed") + "|image";
    struct Case {
        const char* name;
        // No path stands for a cancelled pick, which answers none without a toast.
        std::optional<std::string> scripted;
        std::vector<std::string> want;
    } cases[] = {
        {"cancelled", std::nullopt, {}},
        {"missing file", (root / "nothing.jpg").string(), {failed}},
        {"not a picture", Put("notes.jpg", "plain text").string(), {failed}},
    };
    for (const Case& c : cases) {
        // Removes the toasts of the case before.
        UIX::Clear(Shell::I->FxLayer);
        plugin->ScriptImage(c.scripted);
        Pick pick;
        Photos::Get(false, std::nullopt, kDay, [&](std::optional<std::string> id) {
            ++pick.calls;
            pick.id = id;
        });
        Native::Poll();
        EXPECT_EQ(pick.calls, 1) << c.name;
        EXPECT_EQ(pick.id, std::nullopt) << c.name;
        EXPECT_EQ(toasts(), c.want) << c.name;
    }
    EXPECT_TRUE(fs::is_empty(Photos::Cache)) << "a copy that did not decode is removed too";
    Core::Loc::Lang = "fa";
}

}  // namespace
}  // namespace Tavrel::UI::PhotoTesting

namespace Tavrel::UI::PhotoTesting {
namespace {

// The photo sheet on a shell of its own.
struct PhotoSheet : UiTest {
    Shell* shell = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        shell = Shell::Create(d.Scene().Create("Tavrel"));
    }
    void TearDown() override {
        if (Shell::I) Shell::I->Owner().Destroy();
        d.Frames(1);
        UiTest::TearDown();
    }
    // The newest sheet, kept once it closes.
    ModalPtr Sheet() {
        // Once the closed sheet has left Modals(), `last_` still answers, so a test can ask
        // whether it is closed. The result is null if no sheet has been seen yet.
        if (Shell::I && !Shell::I->Modals().empty()) last_ = Shell::I->Modals().back();
        return last_;
    }
    // The title row follows the grip's.
    std::string Title() {
        ModalPtr m = Sheet();
        // Child 0 is the grip and child 1 the title row; a panel with fewer than three children
        // answers an empty title.
        if (!m || m->Panel->ChildCount() < 3) return "";
        Object* head = m->Panel->Child(1);
        for (int i = 0; i < head->ChildCount(); ++i)
            if (auto* l = head->Child(i)->Get<Platform::Label>()) return l->Value;
        return "";
    }
    bool Scrolls() { return Sheet() && Sheet()->Panel->Find("Area") != nullptr; }
    // Every label in the sheet's body, depth first.
    std::vector<Platform::Label*> Labels() {
        std::vector<Platform::Label*> out;
        // A std::function because the walk calls itself. A node is added before its children and
        // siblings go in order, which is why Labels().front() is the note at the top.
        std::function<void(Object*)> walk = [&](Object* o) {
            if (auto* l = o->Get<Platform::Label>()) out.push_back(l);
            for (int i = 0; i < o->ChildCount(); ++i) walk(o->Child(i));
        };
        if (ModalPtr m = Sheet()) walk(&m->Body->Owner());
        return out;
    }

private:
    ModalPtr last_;

public:
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (auto* l : Labels()) out.push_back(l->Value);
        return out;
    }
};

TEST_F(PhotoSheet, WithoutATaskAsksForABonusPhoto) {
    Photos::Ask(std::nullopt, kDay, nullptr);
    EXPECT_EQ(Title(), Core::Loc::T("task.addPhoto"));
    EXPECT_TRUE(Scrolls());
    auto* note = Labels().front();
    EXPECT_EQ(note->Value, Core::Loc::T("task.photoBonus"));
    ExpectColor(note->Color, Theme::Muted);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Core::Loc::T("task.photoBonus"), Core::Loc::T("task.takePhoto"),
                                                 Core::Loc::T("task.pickPhoto")}));
}

TEST_F(PhotoSheet, ARequiredPhotoWarnsAndMayOfferToGoWithout) {
    auto doc = std::make_shared<Core::Doc>("task", "t_x", Core::Json::ParseObject(R"({"title":"Run","photo":"required"})"));
    int without = 0;
    Photos::Ask(Core::TaskV(doc), kDay, nullptr, true, [&] { ++without; });
    EXPECT_EQ(Title(), "Run");
    auto* note = Labels().front();
    EXPECT_EQ(note->Value, Core::Loc::T("task.photoRequired"));
    ExpectColor(note->Color, Theme::Warn);
    // The note, the two ways to add a photo and the offer to go without; the bonus sheet above has
    // only the first three.
    ASSERT_EQ(Texts().size(), 4u);
    d.Seconds(1);  // risen
    ASSERT_TRUE(d.TapText(Core::Loc::T("task.noPhoto")));
    ASSERT_TRUE(Sheet());
    // Going without closes the sheet and runs its own callback, once.
    EXPECT_TRUE(Sheet()->IsClosed());
    EXPECT_EQ(without, 1);
}

}  // namespace
}  // namespace Tavrel::UI::PhotoTesting
