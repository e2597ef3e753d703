#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AppInfo.h"
#include "core/Json.h"
#include "platform/Component.h"
#include "platform/Http.h"
#include "platform/KeyStore.h"
#include "platform/Routines.h"
#include "platform/Texture.h"

namespace Tavrel::Core {
class Clock;
class Db;
class Doc;
class Engine;
class Store;
}  // namespace Tavrel::Core

namespace Tavrel {

class SyncDevice;

// The app's only client of the service: the account and its state on the device, sign-in
// through the browser and the deep link back, the bearer token (sealed by the key store before
// it reaches the preferences), and the JSON requests every other part goes through. Requests
// are step routines on this component's object; the transfers move on in Update, once a frame,
// and every answer comes back on the main thread. This header is the front door; the work lives
// in Sync.cpp (state, token, requests), SyncSignIn.cpp, SyncAccount.cpp, SyncRounds.cpp (the
// sync routine) and SyncMedia.cpp (photos, the avatar and pictures).
class Sync : public Platform::Component {
public:
    enum class State { SignedOut = 0, SigningIn = 1, Pending = 2, Approved = 3, Blocked = 4 };

    struct Response {
        bool Ok = false;
        std::int64_t Code = 0;  // the HTTP status; 0 when no connection was made
        std::string Error;      // empty on success, else the reply's "error", "http_" + status or "offline"
        Core::MapPtr Json = Core::Json::NewMap();  // the reply when it is a JSON object; never null
    };
    using Done = std::function<void()>;
    using SendDone = std::function<void(const Response&)>;
    using CallDone = std::function<void(bool ok, const Core::MapPtr& json)>;
    using ByteSource = std::function<bool(std::span<unsigned char>)>;
    using ClaimDone = std::function<void(bool ok, const std::string& error)>;
    using TexturePtr = std::shared_ptr<Platform::Texture>;
    using PictureDone = std::function<void(const TexturePtr& texture)>;  // null when the fetch failed
    using PathDone = std::function<void(const std::string& path)>;       // empty when there is none

    static constexpr int MaxDocs = 500;
    static constexpr int MaxLogs = 1000;
    static constexpr int MaxBodyBytes = 1433600;
    static constexpr int MaxRounds = 20;
    static constexpr double PhotoUploadSeconds = 90;
    static constexpr double PhotoDownloadSeconds = 60;
    static constexpr double AvatarSeconds = 60;
    static constexpr double PictureSeconds = 30;
    // What is taken from the service before any decoder sees it: a photo file (kept as it came)
    // and a remote picture (decoded into a texture).
    static constexpr std::size_t MaxPhotoBytes = 32u << 20;
    static constexpr int MaxPhotoSide = 8192;
    static constexpr std::size_t MaxPictureBytes = 8u << 20;
    static constexpr int MaxPictureSide = 4096;
    static constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr std::string_view AppVersion = AppInfo::Version;
    static constexpr double TimeoutSeconds = 45;
    // Outside texts shown in LastError are cut to this many UTF-16 units.
    static constexpr std::size_t MaxOutsideText = 80;

    // The key store's file, beside the preferences in the data folder.
    static constexpr std::string_view KeyFileName = "token.key";

    // The key file is the key store's (mode 0600, in the data folder).
    Sync(SyncDevice& device, std::filesystem::path keyFile);

    // "https://" + the build's service host. Tests and local trials point it at the stand-in
    // service on this machine; the transfer layer still takes plain http only for loopback.
    static const std::string& Site();
    static std::string Base() { return Site() + "/Tavrel"; }
    static void UseSite(std::string site);  // the empty text restores the build's

    State Status = State::SignedOut;
    std::string Email;
    std::string AccountName;
    std::int64_t LastSyncAt = 0;
    std::string LastError;
    bool Busy = false;
    Core::MapPtr Profile = Core::Json::NewMap();

    bool SignedIn() const { return Status == State::Pending || Status == State::Approved; }
    std::string Username() const;
    std::string AvatarUrl() const;
    bool HasProfile() const { return !Username().empty(); }

    int AddChanged(std::function<void()> handler);
    void RemoveChanged(int id);
    // A handler's error is logged; the others still run.
    void Raise();

    void Init(Core::Db& db, Core::Store& store, Core::Engine& engine, Core::Clock& clock);

    // The stored bearer token, empty when signed out or when it no longer opens.
    std::string Token();
    void SetToken(std::string_view token);
    // "tav_" + 28 characters, made once per installation.
    std::string DeviceKey();
    // n characters of Alphabet drawn without bias from the source (the system's cryptographic
    // one by default); the empty text when the source fails.
    static std::string Random(int n);
    static std::string Random(int n, const ByteSource& source);

    void StartSignIn();
    void HandleDeepLink(std::string_view link);
    static std::map<std::string, std::string> Query(std::string_view link);
    // Trades a sign-in code for a token; only while a sign-in started here waits for one.
    void Exchange(const std::string& code);
    bool SignInWaiting() const { return signInWaiting_; }

    void TakeAccount(const Core::MapPtr& account);
    void TakeMe(const Core::MapPtr& reply);
    void Refresh(Done done = nullptr);

    void Send(std::string method, std::string path, Core::MapPtr body, std::string token, SendDone done);
    // The response a finished transfer stands for.
    static Response Read(const Platform::Http::Transfer& transfer);
    void Call(std::string method, std::string path, Core::MapPtr body, CallDone done);
    bool HandleAuthFailure(const Response& r);
    void ForgetToken();
    void SignOut();

    // Approves a pending account with the web panel's password; error is a text to show.
    void Claim(const std::string& password, ClaimDone done);

    static std::string Page(std::string_view path);
    void OpenSignedIn(std::string_view path);

    // Starts a sync routine when the account may sync, or asks a running one for another round.
    void SyncNow();
    // Unsynced documents and outbox entries; 0 before Init.
    int Waiting() const;
    // Live photos not uploaded yet whose file is on the device.
    int PhotosWaiting();
    // The photo's file in the store's photo folder; the empty text for an id that could name
    // anything but a plain file there.
    std::string PhotoPath(std::string_view photoId);
    // Takes the service's copies (wire objects) through the store's merge rule; anything that is
    // not a well-formed record is skipped.
    void ApplyAll(const Core::ListPtr& list);
    static bool WasStale(const Core::MapPtr& reply, const Core::Doc& d);
    void UploadAvatar(std::string bytes, std::string contentType, ClaimDone done);
    // A remote picture (an https address) as a texture, fetched once per process.
    void Picture(const std::string& url, PictureDone done);
    // Makes an uploaded photo's file available; a photo already on its way or that failed since
    // the last sync gets no answer.
    void Download(const std::string& photoId, PathDone done);

    static std::map<std::string, TexturePtr>& Pictures();
    static std::map<std::string, std::vector<PictureDone>>& PictureWaiters();

    // A text from outside (a deep link, a reply) made fit for a rich-text label: no tag can open
    // in it, control characters become spaces, and it is cut to limit UTF-16 units.
    static std::string Plain(std::string_view text, std::size_t limit = MaxOutsideText);

    // Transfers in flight, for the host and tests.
    int Transfers() const { return http_.Active(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Batch;

    static Platform::Http::Request JsonRequest(std::string method, std::string path, const Core::MapPtr& body);
    // Starts a transfer, with the bearer token when there is one.
    Platform::Http::TransferPtr Begin(Platform::Http::Request request, const std::string& token);
    Platform::Routine SyncRoutine();
    Batch NextBatch();
    void TakeReply(const Response& r, const Batch& batch);
    void WithholdSettings();
    std::vector<std::shared_ptr<Core::Doc>> PhotosToUpload();
    static bool ReadPhoto(const std::string& path, std::string& bytes);
    static Platform::Http::Request PhotoUpload(const std::shared_ptr<Core::Doc>& photo, std::string bytes);
    // Records the service's key on the photo; false when the upload did not succeed.
    bool TakeUpload(const Platform::Http::Transfer& transfer, const std::shared_ptr<Core::Doc>& photo);
    Platform::Routine DownloadRoutine(std::string photoId, PathDone done);
    Platform::Routine PictureRoutine(std::string url);
    Platform::Routine AvatarRoutine(std::string bytes, std::string contentType, ClaimDone done);
    Platform::Routine SendRoutine(std::string method, std::string path, Core::MapPtr body, std::string token,
                                  SendDone done);
    void Run(Platform::Routine routine);
    void SetStatusWord(const std::string& word);
    static std::string LangPrefix();

    SyncDevice& device_;
    Platform::KeyStore keys_;
    Platform::Http http_;
    Core::Db* db_ = nullptr;
    Core::Store* store_ = nullptr;
    Core::Engine* engine_ = nullptr;
    Core::Clock* clock_ = nullptr;
    bool signInWaiting_ = false;
    bool tokenWarned_ = false;
    bool again_ = false;
    std::set<std::string> downloading_;
    std::set<std::string> downloadFailed_;
    std::set<std::string> fetching_;  // picture addresses this client is fetching
    std::vector<std::pair<int, std::function<void()>>> changed_;
    int nextHandler_ = 1;
    std::vector<Platform::Routines::Id> routines_;
};

}  // namespace Tavrel
