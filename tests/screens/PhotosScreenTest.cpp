/*
 * Checks the photo gallery, from stored records and JPEG files to the cells, the full-view sheet
 * and the downloads behind them. Records and files are laid down first, then the screen is pushed
 * and frames are run while its loader decodes thumbnails a few at a time. The thumbnail cache and
 * the list of photos already asked for belong to the class, not to one open gallery, so the
 * fixture clears both around every test. Elements are found by object name, and cells come back in
 * the order shown, newest photo first. A test service answers the downloads and counts the
 * requests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "PhotoFixture.h"
#include "core/Ids.h"
#include "platform/Image.h"
#include "platform/RawImage.h"
#include "service/SyncRoutes.h"
#include "ui/Modal.h"
#include "ui/screens/PhotosScreen.h"
#include "ui/screens/Screens.h"
#include "ui/screens/ThumbLoader.h"

namespace Tavrel::UI {
namespace {

namespace fs = std::filesystem;
using Platform::Object;
using Platform::RawImage;

// In milliseconds, the unit of now and TakenAt: 24 * 60 * 60 * 1000.
constexpr std::int64_t Day = 86'400'000;

struct PhotosTest : AppTest {
    // Adds the photo routes to the base fixture's service, which is constructed before this member
    // and outlives it.
    Service::SyncRoutes routes{service};
    using ScreenTest::Shows;

    void SetUp() override {
        PhotosScreen::Thumbs().clear();
        PhotosScreen::Asked().clear();
        AppTest::SetUp();
        Look("en");
    }
    // The caches are cleared after the base has shut down, so thumbnails loaded up to the last
    // moment do not reach the next test.
    void TearDown() override {
        AppTest::TearDown();
        PhotosScreen::Thumbs().clear();
        PhotosScreen::Asked().clear();
    }

    // A photo of the day that many days before the test's today, at the test's time of day.
    std::string Photo(int daysAgo, PhotoSpec s = {}) {
        // Overwrites the time and day of the spec that was passed in. A photo without a valid day
        // or without a time has to go through AddPhoto directly.
        s.TakenAt = now - daysAgo * Day;
        s.Day = Key(Today() - daysAgo);
        return AddPhoto(s, now);
    }
    void OpenGallery() {
        Open(std::make_unique<PhotosScreen>());
        // At two a frame this covers 40 thumbnails, far more than any test here lists.
        d.Frames(20);  // the loader's two a frame
    }

    // Walks the tree depth first, parent before children, so matches come out in child order. An
    // inactive element ends its whole branch, which keeps hidden parts out of the counts. A match
    // is searched further, so nested elements of the same name are found too.
    static void Collect(Object* o, std::string_view name, std::vector<Object*>& out) {
        if (!o || !o->ActiveInHierarchy()) return;
        if (o->Name() == name) out.push_back(o);
        for (int i = 0; i < o->ChildCount(); ++i) Collect(o->Child(i), name, out);
    }
    std::vector<Object*> All(std::string_view name) {
        std::vector<Object*> out;
        Collect(&AppTest::Top(), name, out);
        return out;
    }
    std::vector<std::string> Months() {
        std::vector<std::string> out;
        for (Object* o : All("Month")) out.push_back(o->Get<Platform::Label>()->Value);
        return out;
    }
    // The first element of that name on the open sheets.
    Object* InSheet(std::string_view name) {
        std::vector<Object*> out;
        Collect(shell->Overlay, name, out);
        return out.empty() ? nullptr : out.front();
    }
    // The cells of the gallery in the order shown.
    std::vector<Object*> Cells() { return All("Photo"); }
    static RawImage* Thumb(Object* cell) { return cell->Find("Img")->Get<RawImage>(); }
    // A loaded cell has its picture switched on, a texture in it and the placeholder icon switched
    // off; any one of these alone could be a half-updated cell.
    static bool Filled(Object* cell) {
        Object* img = cell->Find("Img");
        return img->ActiveSelf() && img->Get<RawImage>()->Texture && !cell->Find("Icon")->ActiveSelf();
    }
    // The look of a button on the open sheet by its text: filled or see-through.
    bool Plain(std::string_view text) {
        // Takes the last match and climbs from the text to the button around it, whose background
        // tells the look: alpha 0 is see-through.
        Object* b = Up(FindLast(*shell->Overlay, text), "Button");
        EXPECT_NE(b, nullptr) << text;
        return b && b->Get<Platform::Image>()->Color.A == 0;
    }
    // The first text on the newest sheet is its title. A sheet must be open, since back() on an
    // empty list is undefined.
    std::string SheetTitle() {
        std::vector<std::string> texts;
        Texts(*shell->Modals().back()->Panel, texts);
        return texts.empty() ? "" : texts.front();
    }
    // A failed ASSERT in here returns from this helper only; the calling test goes on. The wait
    // ends when the account is approved and no sync or transfer is running, so later request
    // counts start from a quiet service.
    void SignInAndSettle() {
        Service().StartSignIn();
        ASSERT_FALSE(opened.empty());
        Service().HandleDeepLink(service.SignIn(opened.back(), "ann@tavrel.test"));
        ASSERT_TRUE(Until([&] {
            return Service().Status == Sync::State::Approved && !Service().Busy && Service().Transfers() == 0;
        }));
    }
};

TEST_F(PhotosTest, WithoutPhotosOnlyTheEmptyCardShows) {
    OpenGallery();
    EXPECT_TRUE(Shows("No photos yet. Add one when you finish a task."));
    EXPECT_TRUE(Months().empty());
    EXPECT_TRUE(Cells().empty());
    // With nothing to load, the screen does not get a loader at all.
    EXPECT_EQ(AppTest::Top().Get<ThumbLoader>(), nullptr);
    ASSERT_TRUE(d.Screenshot(Picture("photos-empty-en.png")));
}

TEST_F(PhotosTest, MonthsHeadTheirPhotosNewestFirst) {
    // The test's today is 10 March 2026, so 35, 5 and 18 days back give 3 February, 5 March and 20
    // February. They are added out of order to show that the gallery sorts them.
    std::string feb3 = Photo(35), mar5 = Photo(5), feb20 = Photo(18);
    // No valid day key: the month of the time it was taken, or the dash without one.
    std::string undated = AddPhoto({.Day = "2026-13-01", .TakenAt = now - 25 * Day}, now);
    // TakenAt stays 0 here, so there is neither a day nor a time to find a month from.
    std::string lost = AddPhoto({.Day = ""}, now);
    // Deleted photos are not listed.
    App::Engine().Remove("photo", Photo(1));
    OpenGallery();
    EXPECT_TRUE(Shows("5 photos"));
    // Photos without a month come last, under the dash.
    EXPECT_EQ(Months(), (std::vector<std::string>{"March 2026", "February 2026", "\u2014"}));
    std::vector<Object*> grids = All("Grid");
    ASSERT_EQ(grids.size(), 3u);
    EXPECT_EQ(grids[0]->ChildCount(), 1);
    EXPECT_EQ(grids[1]->ChildCount(), 3);  // the 20th, the undated 13th, the 3rd
    EXPECT_EQ(grids[2]->ChildCount(), 1);
    (void)feb3, (void)mar5, (void)feb20, (void)undated, (void)lost;

    // In the Jalali calendar Esfand begins on 20 February.
    Look("fa");
    EXPECT_EQ(Months(), (std::vector<std::string>{"اسفند ۱۴۰۴", "بهمن ۱۴۰۴", "\u2014"}));
    grids = All("Grid");
    ASSERT_EQ(grids.size(), 3u);
    // 5 March and 20 February fall in Esfand, 13 and 3 February in Bahman. The same open gallery
    // is regrouped by the change of language.
    EXPECT_EQ(grids[0]->ChildCount(), 2);
    EXPECT_EQ(grids[1]->ChildCount(), 2);
}

// The crop is given as fractions of the picture. For 400 x 300 the square is 300 wide, 300 / 400 =
// 0.75 of the width, and the remaining 0.25 is split into 0.125 on either side. The 600 x 300
// strip keeps 0.5 and starts at 0.25.
TEST_F(PhotosTest, ACellShowsTheCentreSquareOfItsPicture) {
    struct Case {
        const char* Name;
        int W, H;
        Platform::Rect Uv;
    } cases[] = {
        {"4:3 landscape", 400, 300, {0.125f, 0, 0.75f, 1}},
        {"3:4 portrait", 300, 400, {0, 0.125f, 1, 0.75f}},
        {"square", 200, 200, {0, 0, 1, 1}},
        {"2:1 strip", 600, 300, {0.25f, 0, 0.5f, 1}},
    };
    for (const Case& c : cases) Photo(0, {.W = c.W, .H = c.H, .Caption = c.Name});
    OpenGallery();
    std::vector<Core::PhotoV> listed = NewestFirst();
    std::vector<Object*> cells = Cells();
    ASSERT_EQ(cells.size(), 4u);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // All four photos have the same time, so their order in the list does not tell which case
        // a cell holds; the caption does.
        const Case* c = nullptr;
        for (const Case& k : cases)
            if (listed[i].Caption() == k.Name) c = &k;
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(Filled(cells[i])) << c->Name;
        RawImage* img = Thumb(cells[i]);
        Platform::Rect uv = img->UvRect;
        EXPECT_FLOAT_EQ(uv.X, c->Uv.X) << c->Name;
        EXPECT_FLOAT_EQ(uv.Y, c->Uv.Y) << c->Name;
        EXPECT_FLOAT_EQ(uv.W, c->Uv.W) << c->Name;
        EXPECT_FLOAT_EQ(uv.H, c->Uv.H) << c->Name;
        // Decoded at 280 on the longer side, never larger.
        EXPECT_EQ(std::max(img->Texture->Width(), img->Texture->Height()), std::min(280, std::max(c->W, c->H)))
            << c->Name;
    }
}

TEST_F(PhotosTest, TheLoaderDecodesAtMostTwoThumbnailsAFrame) {
    for (int i = 0; i < 7; ++i) Photo(i, {.W = 64, .H = 48});
    shell->SwitchTab("more");
    // Pushed by hand, because OpenGallery would run its frames before they could be counted.
    shell->Push(std::make_unique<PhotosScreen>(), false);
    std::size_t before = 0;
    // Seven photos at two a frame need at least four frames; six leave some slack.
    for (int frame = 0; frame < 6; ++frame) {
        d.Frames(1);
        std::size_t cached = PhotosScreen::Thumbs().size();
        // The difference is unsigned, so a cache that shrank would wrap to a huge number and fail
        // here as well.
        EXPECT_LE(cached - before, 2u) << "frame " << frame;
        before = cached;
    }
    EXPECT_EQ(before, 7u);
    for (Object* cell : Cells()) EXPECT_TRUE(Filled(cell));

    // Opened again, the cells fill from the cache before any frame.
    shell->Pop();
    d.Frames(1);
    shell->Push(std::make_unique<PhotosScreen>(), false);
    for (Object* cell : Cells()) EXPECT_TRUE(Filled(cell));
    // Cells filled from the cache were not queued with the loader.
    EXPECT_EQ(AppTest::Top().Get<ThumbLoader>()->Waiting(), 0);
}

TEST_F(PhotosTest, TheLoaderGoesOnPastAFailingCallbackAndSkipsPhotosItCannotLoad) {
    std::string a = Photo(0, {.W = 40, .H = 30}), b = Photo(1, {.W = 40, .H = 30});
    // A loader on its own object, without a gallery, so the callbacks are the test's own.
    auto* loader = d.Scene().Create("Loader")->Add<ThumbLoader>();
    std::vector<std::string> called;
    loader->Want(a, [&](const Photos::Image&) {
        called.push_back("a");
        throw std::runtime_error("cell gone wrong");
    });
    // This id has no file, so its callback must not run at all, not even with an empty image.
    loader->Want(Core::Ids::New("ph"), [&](const Photos::Image&) { called.push_back("no file"); });
    loader->Want(b, [&](const Photos::Image& image) { called.push_back(image ? "b" : "b without image"); });
    // A request without a callback must be harmless, and must not run the first callback for the
    // same photo again.
    loader->Want(a, nullptr);
    d.Frames(3);
    EXPECT_EQ(called, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(loader->Waiting(), 0);
    bool noted = false;
    // The exception is swallowed by the loader but leaves its text in the log.
    for (const std::string& line : Core::Sink::Lines()) noted |= line.find("cell gone wrong") != std::string::npos;
    EXPECT_TRUE(noted);
    // The callbacks refer to locals of this test, so the loader goes while those still exist.
    loader->Owner().Destroy();
}

TEST_F(PhotosTest, ThePendingDotMarksPhotosNotYetUploaded) {
    Photo(0, {.Caption = "waiting"});
    Photo(1, {.Key = "photos/x.jpg", .Caption = "uploaded"});
    for (const char* lang : {"en", "fa"}) {
        Look(lang);
        OpenGallery();
        std::vector<Object*> cells = Cells();
        ASSERT_EQ(cells.size(), 2u);
        Object* dot = cells[0]->Find("Pending");
        ASSERT_NE(dot, nullptr) << lang;
        // The dot changes sides with the reading direction: 0.88 across in English, mirrored to 1
        // - 0.88 = 0.12 in Persian.
        float x = std::string_view(lang) == "fa" ? 0.12f : 0.88f;
        EXPECT_FLOAT_EQ(dot->Rt().AnchorMin.X, x) << lang;
        EXPECT_FLOAT_EQ(dot->Rt().AnchorMin.Y, 0.88f) << lang;
        EXPECT_EQ(dot->Rt().SizeDelta.X, 12);
        EXPECT_EQ(cells[1]->Find("Pending"), nullptr) << lang;
        // Closed before the next language, so that the galleries do not pile up.
        shell->Pop();
        d.Frames(1);
    }
}

TEST_F(PhotosTest, The241stThumbnailEmptiesTheCacheFirst) {
    std::vector<std::string> ids;
    for (int i = 0; i < 241; ++i) {
        std::string id = Core::Ids::New("ph");
        // Files without records are enough here, as Thumb looks a picture up by its id. At 8 x 6
        // pixels, 241 of them stay cheap.
        std::ofstream(App::SyncService().PhotoPath(id), std::ios::binary) << PaintedJpeg(8, 6, i);
        ids.push_back(id);
    }
    for (int i = 0; i < 240; ++i) ASSERT_NE(PhotosScreen::Thumb(ids[i]), nullptr);
    EXPECT_EQ(PhotosScreen::Thumbs().size(), 240u);
    Photos::Image again = PhotosScreen::Thumb(ids[7]);  // a hit loads nothing and keeps the rest
    EXPECT_EQ(again, PhotosScreen::Thumbs()[ids[7]]);
    EXPECT_EQ(PhotosScreen::Thumbs().size(), 240u);

    // The cache is full at 240, so this one clears it and is then stored alone.
    ASSERT_NE(PhotosScreen::Thumb(ids[240]), nullptr);
    ASSERT_EQ(PhotosScreen::Thumbs().size(), 1u);
    EXPECT_EQ(PhotosScreen::Thumbs().begin()->first, ids[240]);

    // A photo without a readable file is not cached.
    EXPECT_EQ(PhotosScreen::Thumb(Core::Ids::New("ph")), nullptr);
    // An id that is really a path gives no picture either.
    EXPECT_EQ(PhotosScreen::Thumb("../../token"), nullptr);
    EXPECT_EQ(PhotosScreen::Thumbs().size(), 1u);
}

TEST_F(PhotosTest, ACellKeepsItsPictureWhenTheCacheEmptiesUnderIt) {
    Photo(0, {.W = 40, .H = 30});
    OpenGallery();
    Object* cell = Cells().at(0);
    ASSERT_TRUE(Filled(cell));
    std::shared_ptr<Platform::Texture> shown = Thumb(cell)->Texture;
    std::weak_ptr<Platform::Texture> watch = shown;
    std::vector<std::uint8_t> pixels = shown->Bytes();
    // Drops the test's own reference, leaving just the cell and the cache as owners; the weak
    // pointer watches without keeping the texture alive.
    shown.reset();

    // The cell's thumbnail already counts as one, so 239 more fill the cache to 240 and the last
    // of the loop empties it, remaining as the single entry.
    for (int i = 0; i < 240; ++i) {
        std::string id = Core::Ids::New("ph");
        std::ofstream(App::SyncService().PhotoPath(id), std::ios::binary) << PaintedJpeg(8, 6, i);
        PhotosScreen::Thumb(id);
    }
    ASSERT_EQ(PhotosScreen::Thumbs().size(), 1u);  // the cell's thumbnail left the cache
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(Thumb(cell)->Texture, watch.lock());
    // Compared with the copy taken before, so a texture that is alive but overwritten would be
    // noticed.
    EXPECT_EQ(Thumb(cell)->Texture->Bytes(), pixels);
    d.Frames(2);
    ASSERT_TRUE(d.Screenshot(Picture("photos-after-cache-emptied.png")));

    // Once no cell shows it, the picture goes.
    shell->Pop();
    d.Seconds(1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(PhotosTest, TheFullViewStepsThroughTheListAndStopsAtItsEnds) {
    // Added oldest first, so the order of stepping must come from the time taken, not from the
    // order of adding.
    Photo(2, {.W = 300, .H = 400, .Caption = "Oldest"});
    Photo(1, {.W = 400, .H = 300, .Caption = "Middle"});
    Photo(0, {.W = 400, .H = 300, .Caption = "Newest"});
    OpenGallery();
    ASSERT_TRUE(d.Tap(*Cells().at(0)));
    d.Seconds(0.5);
    ASSERT_EQ(shell->Modals().size(), 1u);
    EXPECT_EQ(SheetTitle(), "Newest");
    // A see-through button marks the end of the list in that direction.
    EXPECT_TRUE(Plain("Newer"));
    EXPECT_FALSE(Plain("Older"));
    // 400 x 300: 380 wide, 285 high.
    ASSERT_NE(InSheet("Frame"), nullptr);
    Platform::Rect r = Platform::Space::TopLeft(*InSheet("Frame")->Find("Photo"));
    EXPECT_NEAR(r.W, 380, 0.5);
    EXPECT_NEAR(r.H, 285, 0.5);

    Tap("Newer", true);
    d.Seconds(0.5);
    EXPECT_TRUE(shell->Modals().empty());  // at the end the sheet just closes

    ASSERT_TRUE(d.Tap(*Cells().at(0)));
    d.Seconds(0.5);
    Tap("Older", true);
    d.Seconds(0.5);
    // Still one sheet: stepping replaces it and does not stack a second on top.
    ASSERT_EQ(shell->Modals().size(), 1u);
    EXPECT_EQ(SheetTitle(), "Middle");
    EXPECT_FALSE(Plain("Newer"));
    EXPECT_FALSE(Plain("Older"));
    Tap("Older", true);
    d.Seconds(0.5);
    EXPECT_EQ(SheetTitle(), "Oldest");
    EXPECT_TRUE(Plain("Older"));
    // A portrait picture is held to 500 high: 375 x 500.
    ASSERT_NE(InSheet("Frame"), nullptr);
    r = Platform::Space::TopLeft(*InSheet("Frame")->Find("Photo"));
    // At 380 wide the picture would be 380 * 400 / 300, about 507 high. That is over the limit, so
    // the height becomes 500 and the width 500 * 300 / 400 = 375.
    EXPECT_NEAR(r.W, 375, 0.5);
    EXPECT_NEAR(r.H, 500, 0.5);
    Tap("Older", true);
    d.Seconds(0.5);
    EXPECT_TRUE(shell->Modals().empty());
}

TEST_F(PhotosTest, TheFullViewSaysWhenWhatAndWhetherUploaded) {
    Core::TaskV run = AddTask("Morning run");
    Photo(0, {.Caption = "Morning run", .TaskId = run.Id()});
    Photo(1, {.File = false, .Key = "photos/a.jpg", .Caption = "Elsewhere"});
    // Goes round Photo() to leave the time at 0, so the sheet can show a date but no time of day.
    // With neither a file nor a key there is nothing to show and nothing to download.
    AddPhoto({.Day = Key(Today() - 2), .File = false, .Caption = "Lost"}, now);
    OpenGallery();
    std::string sep(Core::Loc::Sep());
    struct Case {
        int Cell;
        std::string Info;
        const char* Notice;
    } cases[] = {
        {0, Core::Loc::DateTime(now, App::Clock()) + sep + "Morning run" + sep + "Not uploaded yet", nullptr},
        {1, Core::Loc::DateTime(now - Day, App::Clock()) + sep + "Uploaded", "Downloading the photo…"},
        {2, Core::Loc::Date(Today() - 2, true) + sep + "Not uploaded yet",
         "This photo is only on the phone that took it."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(d.Tap(*Cells().at(static_cast<std::size_t>(c.Cell))));
        d.Seconds(0.5);
        EXPECT_TRUE(SheetShows(c.Info)) << c.Info;
        // A sheet has either the picture or a notice in its place, not both.
        EXPECT_EQ(InSheet("Frame") != nullptr, c.Notice == nullptr) << c.Info;
        if (c.Notice) {
            EXPECT_TRUE(SheetShows(c.Notice)) << c.Notice;
        }
        // The open sheet would cover the cell that the next round taps.
        shell->Modals().back()->Close();
        d.Frames(2);
    }
}

TEST_F(PhotosTest, DeletingAfterTheConfirmationRemovesFileRecordAndThumbnail) {
    Photo(1, {.Caption = "Keep"});
    std::string id = Photo(0, {.Caption = "Gone"});
    OpenGallery();
    ASSERT_EQ(Cells().size(), 2u);
    // Makes sure the thumbnail is cached now, so that its absence later comes from the deletion.
    ASSERT_TRUE(PhotosScreen::Thumbs().count(id));

    ASSERT_TRUE(d.Tap(*Cells().at(0)));
    d.Seconds(0.5);
    Tap("Delete", true);
    d.Seconds(0.5);
    // The confirmation is a second sheet above the photo's own.
    ASSERT_EQ(shell->Modals().size(), 2u);
    Tap("Cancel", true);
    d.Seconds(0.5);
    EXPECT_EQ(shell->Modals().size(), 1u);  // cancelling keeps the photo and its sheet
    EXPECT_TRUE(App::Db().Get("photo", id) && !App::Db().Get("photo", id)->Deleted);

    Tap("Delete", true);
    d.Seconds(0.5);
    Tap("Delete", true);  // the confirmation's own button
    d.Frames(2);
    EXPECT_TRUE(shell->Modals().empty());
    EXPECT_FALSE(fs::exists(App::SyncService().PhotoPath(id)));
    // The record is not erased: it can still be read and carries the deleted mark, while the file
    // is really gone.
    EXPECT_TRUE(App::Db().Get("photo", id)->Deleted);
    EXPECT_EQ(Logged("photo.delete"), 1);
    EXPECT_FALSE(PhotosScreen::Thumbs().count(id));
    ASSERT_EQ(Cells().size(), 1u);
    EXPECT_TRUE(Shows("1 photos"));
    // More frames give the loader a chance to bring the thumbnail back, which it must not do.
    d.Frames(20);
    EXPECT_FALSE(PhotosScreen::Thumbs().count(id));
}

TEST_F(PhotosTest, AnUploadedPhotoWithoutItsFileIsFetchedOnceAndFillsItsCell) {
    SignInAndSettle();
    // Three outcomes of a download: a real picture, no picture at the service, and an answer that
    // is not a picture. The requests go by photo id, not by the key.
    std::string fetched = Photo(0, {.File = false, .Key = "photos/a.jpg"});
    std::string missing = Photo(1, {.File = false, .Key = "photos/b.jpg"});
    std::string bogus = Photo(2, {.File = false, .Key = "photos/c.jpg"});
    routes.PutPhoto(fetched, PaintedJpeg(400, 300));
    routes.PutPhoto(bogus, "<html>sign in first</html>");
    auto path = [&](const std::string& id) { return "/api/app/photo/" + id; };
    // The new records go up with the sync they start; its end would redraw the gallery.
    d.Seconds(9);
    ASSERT_TRUE(Until([&] { return !Service().Busy && Service().Transfers() == 0; }));

    OpenGallery();
    std::vector<Object*> cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    // The handle turns empty if its cell is destroyed, so it can tell a cell filled in place from
    // one rebuilt by a redraw.
    Platform::Handle<Object> first = cells[0]->Ref();
    // Until its picture arrives, an uploaded photo shows the cloud icon.
    EXPECT_EQ(cells[0]->Find("Icon")->Get<Platform::Image>()->Sprite, Art::Icon("cloud"));
    ASSERT_TRUE(Until([&] { return first && Filled(first.Get()); }));
    EXPECT_TRUE(first);  // filled in place, not by a redraw
    EXPECT_TRUE(fs::exists(App::SyncService().PhotoPath(fetched)));
    // The first cell may fill while the other two downloads are still running, so these are waited
    // for before their cells are judged.
    ASSERT_TRUE(Until([&] { return Service().Transfers() == 0; }));
    d.Frames(5);
    cells = Cells();
    EXPECT_FALSE(Filled(cells[1]));
    EXPECT_FALSE(Filled(cells[2]));
    // What came back was not a picture: nothing of it is kept.
    EXPECT_FALSE(fs::exists(App::SyncService().PhotoPath(bogus)));
    // The partial download must be gone too, not just the final file.
    EXPECT_FALSE(fs::exists(App::SyncService().PhotoPath(bogus) + ".part"));

    // Opened again in the same run, nothing is asked for again, failed or not.
    shell->Pop();
    d.Frames(2);
    OpenGallery();
    d.Frames(30);
    // One request per photo over both openings, because the list of photos asked for outlasts the
    // screen. Without it, the two that failed would be requested at every visit.
    for (const std::string& id : {fetched, missing, bogus}) EXPECT_EQ(service.Count(path(id)), 1) << id;
    EXPECT_TRUE(Filled(Cells().at(0)));
}

TEST_F(PhotosTest, MoreOpensTheGallery) {
    Photo(0);
    shell->SwitchTab("more");
    d.Frames(3);
    ASSERT_TRUE(TapBelow("Photos"));
    d.Frames(5);
    EXPECT_NE(dynamic_cast<PhotosScreen*>(shell->Top()), nullptr);
    EXPECT_EQ(Title(), "Photos");
    // The screen can also be made from its name alone.
    EXPECT_NE(Screens::Make("PhotosScreen"), nullptr);
}

TEST_F(PhotosTest, Pictures) {
    // Seeded once, as the photos stay in the store through all four looks.
    SeedGallery(now, "Morning run");
    for (const char* lang : {"fa", "en"})
        for (bool dark : {false, true}) {
            Look(lang, dark);
            // Gives names such as photos-fa-dark.png, so no round overwrites the pictures of
            // another.
            std::string suffix = std::string("-") + lang + (dark ? "-dark" : "-light") + ".png";
            OpenGallery();
            d.Seconds(0.5);
            ASSERT_TRUE(d.Screenshot(Picture("photos" + suffix)));
            PhotosScreen::Open(NewestFirst(), 0);
            d.Seconds(0.8);
            ASSERT_TRUE(d.Screenshot(Picture("photo-sheet" + suffix)));
            shell->Modals().back()->Close();
            d.Frames(2);
            // Index 1 is the photo from one day ago, 300 x 400 in the seeded set, which shows the
            // sheet with a portrait picture.
            PhotosScreen::Open(NewestFirst(), 1);
            d.Seconds(0.8);
            ASSERT_TRUE(d.Screenshot(Picture("photo-sheet-portrait" + suffix)));
            shell->Modals().back()->Close();
            // The sheet is closed first, then the gallery under it, so the next look starts
            // without either.
            shell->Pop();
            d.Frames(2);
        }
}

}  // namespace
}  // namespace Tavrel::UI
