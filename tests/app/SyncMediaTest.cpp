#include <gtest/gtest.h>
#include <turbojpeg.h>

#include "SyncRoundsHarness.h"
#include "core/PhotoV.h"

namespace SyncTest {
namespace {

using Tavrel::Core::PhotoV;

// A small grey JPEG; `side` rewrites the size its header states.
std::string Jpeg(int side = 0) {
    tjhandle tj = tjInitCompress();
    std::vector<unsigned char> rgb(16 * 8 * 3, 128);
    // A null buffer makes TurboJPEG allocate the output, so it goes back through tjFree once the
    // bytes are copied.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(tj, rgb.data(), 16, 0, 8, TJPF_RGB, &out, &size, TJSAMP_444, 80, 0);
    std::string bytes(reinterpret_cast<char*>(out), size);
    tjFree(out);
    tjDestroy(tj);
    if (side) {
        // After the two marker bytes come a two-byte length and one byte of precision, so the
        // height stands at sof + 5 and the width at sof + 7, high byte first. A side of 60000 is
        // 0xEA60 and is written as EA, 60; the picture data itself stays 16 by 8.
        std::size_t sof = bytes.find("\xFF\xC0");
        for (std::size_t at : {sof + 5, sof + 7}) {
            bytes[at] = static_cast<char>(side >> 8);
            bytes[at + 1] = static_cast<char>(side & 0xFF);
        }
    }
    return bytes;
}

class Media : public RoundsHarness {
protected:
    // A record with a key counts as uploaded already. The stream is a temporary, so the file is
    // closed and complete when its line ends.
    DocPtr PutPhoto(const std::string& id, int w, int h, bool file, const std::string& key = "") {
        auto doc = std::make_shared<Doc>("photo", id);
        PhotoV v(doc);
        v.SetW(w);
        v.SetH(h);
        if (!key.empty()) v.SetKey(key);
        db_.Put(doc, kNow);
        if (file) std::ofstream(sync_->PhotoPath(id), std::ios::binary) << "jpeg of " << id;
        return doc;
    }
    // Every answer the download gave, "" standing for none.
    std::vector<std::string> DownloadAndSettle(const std::string& id) {
        // A failed download gives a list of one empty string; a callback that was not called gives
        // an empty list.
        std::vector<std::string> answers;
        sync_->Download(id, [&](const std::string& path) { answers.push_back(path); });
        Settle();
        return answers;
    }
    std::string PhotoRequestHeader(const std::string& id, const std::string& name) const {
        for (auto& r : service_.Requests())
            if (r.Path == "/Tavrel/api/app/photo/" + id) return r.Header(name);
        return "<none>";
    }
};

TEST_F(Media, PhotosUploadAfterASyncWithTheirSizeAndAreMarked) {
    PutPhoto("p_sized", 640, 480, true);
    PutPhoto("p_unsized", 0, 480, true);
    PutPhoto("p_nofile", 640, 480, false);
    PutPhoto("p_done", 640, 480, true, "photos/old.jpg");
    PutPhoto("p_gone", 640, 480, true);
    db_.Delete("photo", "p_gone", kNow + 1);
    // Only p_sized and p_unsized wait: p_nofile has nothing to send, p_done has a key and p_gone
    // is deleted.
    EXPECT_EQ(sync_->PhotosWaiting(), 2);
    SyncAndSettle();

    auto photos = routes_.Photos();
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_EQ(photos["p_sized"].Bytes, "jpeg of p_sized");
    EXPECT_EQ(photos["p_sized"].Type, "image/jpeg");
    EXPECT_EQ(photos["p_sized"].Width, "640");
    EXPECT_EQ(photos["p_sized"].Height, "480");
    // A stored width of 0 reaches the service as no width, not as "0".
    EXPECT_EQ(photos["p_unsized"].Width, "");
    EXPECT_EQ(PhotoRequestHeader("p_sized", "authorization"), "Bearer " + service_.LastToken());
    EXPECT_EQ(PhotoV(db_.Get("photo", "p_sized")).Key(), "photos/p_sized.jpg");
    EXPECT_EQ(PhotoV(db_.Get("photo", "p_done")).Key(), "photos/old.jpg");
    // The marked records go with the next sync.
    EXPECT_EQ(db_.Unsynced.count("photo/p_sized"), 1u);
    EXPECT_EQ(sync_->PhotosWaiting(), 0);
    SyncAndSettle();
    EXPECT_NE(routes_.Docs("ann@tavrel.test")["photo/p_sized"].find("photos/p_sized.jpg"), std::string::npos);
}

// The key is what keeps a photo from being sent again, so a 200 whose body gives none still has to
// leave a non-empty one on the record.
TEST_F(Media, AnUploadReplyWithoutAKeyMarksThePhotoUploaded) {
    PutPhoto("p_one", 10, 10, true);
    service_.FailNext("/api/app/photo/p_one", Fault::Code(200, "not json"));
    SyncAndSettle();
    EXPECT_EQ(PhotoV(db_.Get("photo", "p_one")).Key(), "uploaded");
}

// One failed upload stops the pass: p_second is not tried, and both still wait, as neither has a
// key. The next sync starts over and sends both.
TEST_F(Media, AFailedUploadLeavesTheRestForTheNextSync) {
    PutPhoto("p_first", 10, 10, true);
    PutPhoto("p_second", 10, 10, true);
    service_.FailNext("/api/app/photo/p_first", Fault::Code(500));
    SyncAndSettle();
    EXPECT_EQ(service_.Count("/api/app/photo/p_second"), 0);
    EXPECT_EQ(sync_->LastError, "");  // the sync itself went through
    EXPECT_EQ(sync_->PhotosWaiting(), 2);
    SyncAndSettle();
    EXPECT_EQ(routes_.Photos().size(), 2u);
    EXPECT_EQ(sync_->PhotosWaiting(), 0);
}

TEST_F(Media, ADownloadThatFailsIsAnsweredOnceAndNotTriedAgainUntilTheNextSync) {
    EXPECT_EQ(DownloadAndSettle("p_missing"), std::vector<std::string>{""});
    EXPECT_EQ(service_.Count("/api/app/photo/p_missing"), 1);
    // The failed id is remembered: these calls make no request and do not call back, so the lists
    // are empty and the count stays 1.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(DownloadAndSettle("p_missing").empty());
    EXPECT_EQ(service_.Count("/api/app/photo/p_missing"), 1);

    routes_.PutPhoto("p_missing", Jpeg());
    SyncAndSettle();
    EXPECT_EQ(DownloadAndSettle("p_missing"), std::vector<std::string>{sync_->PhotoPath("p_missing")});
    EXPECT_EQ(ReadFile(sync_->PhotoPath("p_missing")), Jpeg());
    EXPECT_FALSE(fs::exists(sync_->PhotoPath("p_missing") + ".part"));
    // Once the file is here it is answered at once, without a request.
    std::vector<std::string> answers;
    // No Settle follows, so the callback has to run inside the call. The count of 2 is the failed
    // request and the good one.
    sync_->Download("p_missing", [&](const std::string& path) { answers.push_back(path); });
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(service_.Count("/api/app/photo/p_missing"), 2);
}

TEST_F(Media, ASecondDownloadOfTheSamePhotoInFlightGetsNoAnswer) {
    routes_.PutPhoto("p_one", Jpeg());
    // The held reply keeps the first request open while the second call comes. That call is
    // dropped together with its callback, so a caller can't count on one answer per call.
    service_.FailNext("/api/app/photo/p_one", Fault::Held(0.1));
    int first = 0, second = 0;
    sync_->Download("p_one", [&](const std::string&) { ++first; });
    sync_->Download("p_one", [&](const std::string&) { ++second; });
    Settle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(service_.Count("/api/app/photo/p_one"), 1);
}

TEST_F(Media, DownloadedPhotosAreBoundedBeforeAnythingDecodesThem) {
    // The first case is small in bytes and is refused for the size its header states. The third
    // starts with a valid JPEG, so only its length, past MaxPhotoBytes, can refuse it.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a header claiming 60000 pixels a side", Jpeg(60000)},
        {"not a picture", "<html>sign in first</html>"},
        {"more bytes than a photo may have", Jpeg() + std::string(Sync::MaxPhotoBytes, '\0')},
    };
    int n = 0;
    for (auto& c : cases) {
        // Each case needs a new id, as one that failed before would get no answer until the next
        // sync.
        std::string id = "p_bad" + std::to_string(n++);
        routes_.PutPhoto(id, c.bytes);
        EXPECT_EQ(DownloadAndSettle(id), std::vector<std::string>{""}) << c.name;
        EXPECT_FALSE(fs::exists(sync_->PhotoPath(id))) << c.name;
        EXPECT_FALSE(fs::exists(sync_->PhotoPath(id) + ".part")) << c.name;
    }
}

TEST_F(Media, OnlyPlainIdsBecomePhotoPaths) {
    fs::path folder = store_->PhotoDir();
    EXPECT_EQ(sync_->PhotoPath("p_abc-1.x"), (folder / "p_abc-1.x.jpg").string());
    const char* hostile[] = {"../../token", "a/b", "/etc/passwd", "..\\x", "", "p one", "p\nx", "ph\xC3\xB6to"};
    for (const char* id : hostile) {
        EXPECT_EQ(sync_->PhotoPath(id), "") << id;
        std::vector<std::string> answers = DownloadAndSettle(id);
        EXPECT_EQ(answers, std::vector<std::string>{""}) << id;
    }
    EXPECT_EQ(sync_->PhotoPath(std::string(97, 'a')), "");
    // The length is given so that the zero byte is part of the id; read as a C string this would
    // be the plain id "p".
    EXPECT_EQ(sync_->PhotoPath(std::string_view("p\0x", 3)), "");
    EXPECT_EQ(service_.Count("/api/app/photo/"), 0);
    for (auto& r : service_.Requests()) EXPECT_FALSE(r.Path.starts_with("/Tavrel/api/app/photo/")) << r.Path;

    // A photo record from the service with such an id never reaches the store.
    auto list = Json::NewList();
    list->push_back(Json::ParseObject(R"({"kind":"photo","id":"../x","updatedAt":5,"data":{}})"));
    sync_->ApplyAll(list);
    EXPECT_FALSE(db_.Get("photo", "../x"));
}

TEST_F(Media, AvatarUpload) {
    struct Case {
        const char* name;
        std::optional<Fault> fault;
        bool ok;
        const char* error;
    } cases[] = {
        {"taken", std::nullopt, true, ""},
        {"refused with a word", Fault::Code(413, R"({"ok":false,"error":"too_big"})"), false, "too_big"},
        {"refused without JSON", Fault::Code(502, "<html>"), false, ""},
        {"a 2xx other than 200", Fault::Code(201, R"({"ok":true,"profile":{"username":"zed"}})"), false, ""},
    };
    for (auto& c : cases) {
        if (c.fault) service_.FailNext("/api/app/avatar", *c.fault);
        int calls = 0, changed = changes_;
        // Both results start at values the callback must overwrite, so they can't match by chance.
        bool ok = !c.ok;
        std::string error = "?";
        sync_->UploadAvatar("jpeg bytes", "image/jpeg", [&](bool o, const std::string& e) {
            ++calls;
            ok = o;
            error = e;
        });
        Settle();
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_GT(changes_, changed) << c.name;
    }
    // The refusals came after the upload that was taken and leave its address in place. The "zed"
    // in the 201 reply is not taken as the username either.
    EXPECT_EQ(sync_->AvatarUrl(), "https://tavrel.example/avatars/ann@tavrel.test.jpg");
    EXPECT_EQ(sync_->Username(), "ann");
    auto requests = service_.Requests();
    for (auto& r : requests)
        if (r.Path == "/Tavrel/api/app/avatar") {
            EXPECT_EQ(r.Method, "PUT");
            EXPECT_EQ(r.Header("content-type"), "image/jpeg");
            EXPECT_EQ(r.Body, "jpeg bytes");
        }
}

TEST_F(Media, PicturesComeOnlyFromSecureAddresses) {
    for (const char* url : {"", "http://127.0.0.1/a.png", "file:///etc/passwd", "ftp://x/y.png"}) {
        int calls = 0;
        // Starts as a real texture, so the null seen below must come from the callback. No frame
        // runs in between: these addresses are answered within the call.
        Sync::TexturePtr got = std::make_shared<Tavrel::Platform::Texture>(1, 1);
        sync_->Picture(url, [&](const Sync::TexturePtr& t) {
            ++calls;
            got = t;
        });
        EXPECT_EQ(calls, 1) << url;
        EXPECT_FALSE(got) << url;
    }
    EXPECT_EQ(sync_->Transfers(), 0);
}

TEST_F(Media, CallersOfAPictureInFlightShareOneFetchAndAFailureIsNotRemembered) {
    // A secure address where nothing listens: the fetch fails at once.
    std::string url = "https://127.0.0.1:" + std::to_string(FreePort()) + "/a.png";
    std::vector<std::string> calls;
    sync_->Picture(url, [&](const Sync::TexturePtr& t) {
        calls.push_back(t ? "first: texture" : "first: none");
        // The exception must not stop the round of callers: the third is still answered and the
        // list of waiters is still removed.
        throw std::runtime_error("a screen's fault");
    });
    sync_->Picture(url, nullptr);
    sync_->Picture(url, [&](const Sync::TexturePtr& t) { calls.push_back(t ? "third: texture" : "third: none"); });
    EXPECT_EQ(sync_->Transfers(), 1);
    Settle();
    EXPECT_EQ(calls, (std::vector<std::string>{"first: none", "third: none"}));
    EXPECT_EQ(Sync::PictureWaiters().count(url), 0u);
    EXPECT_EQ(Sync::Pictures().count(url), 0u);
    sync_->Picture(url, nullptr);
    EXPECT_EQ(sync_->Transfers(), 1);  // tried again
    Settle();
}

}  // namespace
}  // namespace SyncTest
