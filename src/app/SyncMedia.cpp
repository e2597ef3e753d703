// Media transfer: photo files up and down, the avatar upload and the cache of remote pictures.
#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/Sync.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/Ids.h"
#include "core/J.h"
#include "core/PhotoV.h"
#include "core/Store.h"
#include "platform/Decoder.h"
#include "platform/Log.h"
#include "platform/Uri.h"

namespace Tavrel {

namespace fs = std::filesystem;
using Core::DocPtr;
using Core::J;
using Core::Json;
using Core::MapPtr;

// One map for the whole process, made on first use, so every Sync object shares the decoded
// pictures.
std::map<std::string, Sync::TexturePtr>& Sync::Pictures() {
    static std::map<std::string, TexturePtr> pictures;
    return pictures;
}

// Callbacks grouped by url. An entry stands from the first request for a url until its routine
// ends, and so also marks a fetch under way.
std::map<std::string, std::vector<Sync::PictureDone>>& Sync::PictureWaiters() {
    static std::map<std::string, std::vector<PictureDone>> waiters;
    return waiters;
}

// Gives empty text when there is no store or the id is not valid; callers take that as "no file".
std::string Sync::PhotoPath(std::string_view photoId) {
    // Photo ids also come from the service: one that could climb out of the folder or name a
    // device never reaches a path.
    if (!store_ || !Core::Ids::IsValid(photoId)) return {};
    return (store_->PhotoDir() / (std::string(photoId) + ".jpg")).string();
}

// A photo qualifies when its record is not yet uploaded and its file is on this device. A record
// whose file is not here is passed over.
std::vector<DocPtr> Sync::PhotosToUpload() {
    std::vector<DocPtr> out;
    if (!db_ || !store_) return out;
    for (const DocPtr& doc : db_->All("photo")) {
        if (Core::PhotoV(doc).Uploaded()) continue;
        std::string path = PhotoPath(doc->Id);
        std::error_code ec;
        // The error_code form makes a path that cannot be examined count as absent instead of
        // throwing out of the loop.
        if (!path.empty() && fs::is_regular_file(path, ec)) out.push_back(doc);
    }
    return out;
}

// Counted afresh on each call, with a disk check for every photo not yet uploaded, so it is not a
// cheap getter.
int Sync::PhotosWaiting() { return static_cast<int>(PhotosToUpload().size()); }

// False when the file cannot be opened; the sync routine then skips this photo and goes on to the
// next.
bool Sync::ReadPhoto(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

Platform::Http::Request Sync::PhotoUpload(const DocPtr& photo, std::string bytes) {
    Platform::Http::Request request;
    request.Method = "PUT";
    request.Url = Base() + "/api/app/photo/" + Platform::Uri::Escape(photo->Id);
    request.TimeoutSeconds = PhotoUploadSeconds;
    request.Body = std::move(bytes);
    request.HasBody = true;
    request.Headers.emplace_back("Content-Type", "image/jpeg");
    Core::PhotoV v(photo);
    // The size headers go together or not at all: a width of 800 with a height of 0 sends neither.
    if (v.W() > 0 && v.H() > 0) {
        request.Headers.emplace_back("X-Photo-Width", std::to_string(v.W()));
        request.Headers.emplace_back("X-Photo-Height", std::to_string(v.H()));
    }
    return request;
}

// False tells the sync routine to stop uploading for this round; true lets it go on to the next
// photo.
bool Sync::TakeUpload(const Platform::Http::Transfer& t, const DocPtr& photo) {
    if (t.Failed || t.Status != 200) return false;
    MapPtr reply = Json::ParseObject(t.Body);
    std::string key = reply ? J::Str(reply, "key") : std::string();
    // Status 200 already means the service took the file, so a reply without a key still marks the
    // record.
    if (key.empty()) key = "uploaded";
    // The record as it is now: a caption changed during the upload stays.
    DocPtr now = db_->Get("photo", photo->Id);
    // The record went away during the upload. The transfer itself worked, so the remaining photos
    // still get their turn.
    if (!now || now->Deleted) return true;
    DocPtr copy = now->Copy();
    Core::PhotoV(copy).SetKey(key);
    db_->Put(copy, clock_->NowMs());
    return true;
}

// A file already on disk is answered before this returns; otherwise done runs later, from the
// routine.
void Sync::Download(const std::string& photoId, PathDone done) {
    std::string path = PhotoPath(photoId);
    std::error_code ec;
    if (path.empty()) {
        if (done) done({});
        return;
    }
    if (fs::is_regular_file(path, ec)) {
        if (done) done(path);
        return;
    }
    // An id being fetched or one that failed starts no new request. A successful sync empties
    // downloadFailed_, which lets failed ones be tried again.
    if (downloading_.count(photoId) || downloadFailed_.count(photoId)) return;
    downloading_.insert(photoId);
    Run(DownloadRoutine(photoId, std::move(done)));
}

// The id is taken by value because the routine outlives the caller's string.
Platform::Routine Sync::DownloadRoutine(std::string photoId, PathDone done) {
    std::string path = PhotoPath(photoId);
    std::string result;
    std::error_code ec;
    std::string token = Token();
    if (fs::is_regular_file(path, ec)) {
        result = path;
    } else if (!token.empty()) {
        Platform::Http::Request request;
        request.Url = Base() + "/api/app/photo/" + Platform::Uri::Escape(photoId);
        request.TimeoutSeconds = PhotoDownloadSeconds;
        request.MaxBytes = MaxPhotoBytes;
        auto transfer = Begin(std::move(request), token);
        // The raw pointer stays good while waiting, as transfer lives in the routine's own frame.
        const Platform::Http::Transfer* state = transfer.get();
        auto wait = Platform::Routine::Until([state] { return state->Done; });
        co_await wait;
        // The gallery decodes the file later: what it holds is checked now, while it is still
        // only bytes from outside.
        if (!transfer->Failed && transfer->Status == 200 &&
            Platform::Decoder::Fits(transfer->Body, {MaxPhotoBytes, MaxPhotoSide})) {
            // The part file sits beside the target, so the rename stays within one folder, and its
            // name does not end in ".jpg", so no check for the photo finds it.
            std::string part = path + ".part";
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(transfer->Body.data(), static_cast<std::streamsize>(transfer->Body.size()));
            // Closing flushes what is still buffered, so a full disk shows up in the test of out
            // below.
            out.close();
            // The rename replaces an older file at once, so no reader sees half a photo.
            if (out) fs::rename(part, path, ec);
            if (!out || ec)
                fs::remove(part, ec);
            else
                result = path;
        } else if (!transfer->Failed && transfer->Status == 200) {
            Platform::Log::Warning("[Tavrel] sync: photo " + photoId + " from the service is not a picture within " +
                                   "bounds; not kept");
        }
    }
    downloading_.erase(photoId);
    // An empty result covers every way to fail: no token, a failed transfer, a refused picture or
    // a write error.
    if (result.empty()) downloadFailed_.insert(photoId);
    if (done) done(result);
}

void Sync::Picture(const std::string& url, PictureDone done) {
    // Anything but an https address gets a null picture at once, with no request.
    if (url.empty() || !url.starts_with("https://")) {
        if (done) done(nullptr);
        return;
    }
    auto& pictures = Pictures();
    if (auto it = pictures.find(url); it != pictures.end()) {
        if (done) done(it->second);
        return;
    }
    auto& waiters = PictureWaiters();
    // Three calls for one url during its fetch make one request and three callbacks.
    if (auto it = waiters.find(url); it != waiters.end()) {
        it->second.push_back(std::move(done));
        return;
    }
    // The entry must exist before the routine runs, since the routine takes its callbacks from it.
    waiters[url].push_back(std::move(done));
    fetching_.insert(url);
    Run(PictureRoutine(url));
}

Platform::Routine Sync::PictureRoutine(std::string url) {
    Platform::Http::Request request;
    request.Url = url;
    request.TimeoutSeconds = PictureSeconds;
    request.MaxBytes = MaxPictureBytes;
    // Started directly on http_ without the account token, because the url need not belong to the
    // service.
    auto transfer = http_.Start(std::move(request));
    const Platform::Http::Transfer* state = transfer.get();
    auto wait = Platform::Routine::Until([state] { return state->Done; });
    co_await wait;
    fetching_.erase(url);
    TexturePtr texture;
    if (!transfer->Failed && transfer->Status == 200)
        texture = Platform::Decoder::Decode(transfer->Body, {MaxPictureBytes, MaxPictureSide});
    // Only a success is kept, so a failed url is fetched again when next asked for.
    if (texture) Pictures()[url] = texture;
    std::vector<PictureDone> list;
    auto& waiters = PictureWaiters();
    if (auto it = waiters.find(url); it != waiters.end()) {
        // The list is moved out and its entry erased before any callback runs, so a callback may
        // call Picture for the same url without changing the list being walked.
        list = std::move(it->second);
        waiters.erase(it);
    }
    for (auto& callback : list) {
        if (!callback) continue;
        // One callback that throws must not keep the others from their answer.
        try {
            callback(texture);
        } catch (const std::exception& e) {
            Platform::Log::Exception("Sync.Picture", e);
        }
    }
}

void Sync::UploadAvatar(std::string bytes, std::string contentType, ClaimDone done) {
    Run(AvatarRoutine(std::move(bytes), std::move(contentType), std::move(done)));
}

Platform::Routine Sync::AvatarRoutine(std::string bytes, std::string contentType, ClaimDone done) {
    Platform::Http::Request request;
    request.Method = "PUT";
    request.Url = Base() + "/api/app/avatar";
    request.TimeoutSeconds = AvatarSeconds;
    request.Body = std::move(bytes);
    request.HasBody = true;
    if (!contentType.empty()) request.Headers.emplace_back("Content-Type", contentType);
    auto transfer = Begin(std::move(request), Token());
    const Platform::Http::Transfer* state = transfer.get();
    auto wait = Platform::Routine::Until([state] { return state->Done; });
    co_await wait;
    bool ok = !transfer->Failed && transfer->Status == 200;
    std::string error;
    // Parsed on failure too, since the service puts its reason in the body: a refusal with
    // {"error":"x"} reaches done as false and "x".
    Json reply = Json::TryParse(transfer->Body);
    if (reply.IsMap()) {
        if (ok) TakeMe(reply.AsMap());
        else error = J::Str(reply.AsMap(), "error");
    } else if (reply.IsNull()) {
        // With no reply to read, the transfer's own error is the reason given.
        error = transfer->Error;
    }
    if (done) done(ok, error);
    Raise();
}

}  // namespace Tavrel
