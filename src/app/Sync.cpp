/*
 * Turns calls to the service into routines that wait on an HTTP transfer, and keeps the sign-in
 * state those requests depend on. A request passes from Call or Send into SendRoutine, which
 * starts the transfer and sleeps until the steps made in Update have finished it; Read then
 * reduces the outcome to one Response for the callback. Init restores the account from the
 * preferences, where the stored status counts only if the token still opens. Listeners hear of
 * changes through Raise, and OnDestroy stops the routines still running.
 */
#include "app/Sync.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "app/SyncDevice.h"
#include "core/J.h"
#include "core/Store.h"
#include "core/Utf16.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace Tavrel {

using Core::J;
using Core::Json;
using Core::MapPtr;

namespace {

std::string& SiteSetting() {
    static std::string site;
    return site;
}

// The token's label in the key store: a value sealed for another use does not open as a token.
constexpr std::string_view TokenLabel = "tav.token";

}  // namespace

Sync::Sync(SyncDevice& device, std::filesystem::path keyFile) : device_(device), keys_(std::move(keyFile)) {}

const std::string& Sync::Site() {
    static const std::string built = std::string("https://") + TAVREL_SERVICE_HOST;
    const std::string& set = SiteSetting();
    return set.empty() ? built : set;
}

// Trailing slashes go because Base and Page append paths that begin with one. A text of nothing
// but slashes ends up empty and so restores the built-in site.
void Sync::UseSite(std::string site) {
    while (site.ends_with("/")) site.pop_back();
    SiteSetting() = std::move(site);
}

std::string Sync::Username() const { return J::Str(Profile, "username"); }

std::string Sync::AvatarUrl() const { return J::Str(Profile, "avatarUrl"); }

int Sync::AddChanged(std::function<void()> handler) {
    int id = nextHandler_++;
    changed_.emplace_back(id, std::move(handler));
    return id;
}

void Sync::RemoveChanged(int id) {
    std::erase_if(changed_, [id](auto& h) { return h.first == id; });
}

void Sync::Raise() {
    auto handlers = changed_;  // a handler may add or remove handlers
    for (auto& [id, handler] : handlers) {
        try {
            if (handler) handler();
        } catch (const std::exception& e) {
            Platform::Log::Exception("Sync.Changed", e);
        }
    }
}

void Sync::Init(Core::Db& db, Core::Store& store, Core::Engine& engine, Core::Clock& clock) {
    db_ = &db;
    store_ = &store;
    engine_ = &engine;
    clock_ = &clock;
    Email = device_.Pref("tav.email");
    AccountName = device_.Pref("tav.name");
    std::string last = device_.Pref("tav.lastSync");
    LastSyncAt = 0;
    // The whole text must be a number: "12x" stops at the x and gives 0. An empty text passes the
    // test but leaves the 0 set above.
    if (std::from_chars(last.data(), last.data() + last.size(), LastSyncAt).ptr != last.data() + last.size())
        LastSyncAt = 0;
    std::string profile = device_.Pref("tav.profile");
    MapPtr parsed = Json::ParseObject(profile.empty() ? std::string_view("{}") : std::string_view(profile));
    Profile = parsed ? parsed : Json::NewMap();
    signInWaiting_ = false;
    if (Token().empty()) {
        Status = State::SignedOut;
    } else {
        std::string word = device_.Pref("tav.status");
        // Any other word, the empty one included, counts as pending, so a token without a known
        // status never starts out approved.
        Status = word == "approved" ? State::Approved : word == "blocked" ? State::Blocked : State::Pending;
    }
}

std::string Sync::Token() {
    std::string sealed = device_.Pref("tav.token");
    if (sealed.empty()) return {};
    auto token = keys_.Open(sealed, TokenLabel);
    if (!token) {
        // Once: every request asks for the token.
        if (!tokenWarned_)
            Platform::Log::Warning("[Tavrel] sync: the stored token does not open (" + keys_.LastError() + ")");
        tokenWarned_ = true;
        return {};
    }
    return *token;
}

// Whatever was stored before is replaced even when sealing fails, and Token then answers as if
// signed out.
void Sync::SetToken(std::string_view token) {
    if (token.empty()) {
        device_.SetPref("tav.token", "");
        return;
    }
    std::string sealed = keys_.Seal(token, TokenLabel);
    if (sealed.empty())
        Platform::Log::Error("[Tavrel] sync: the token could not be sealed (" + keys_.LastError() + ")");
    // Never the token itself in the clear: without a key it is simply not kept.
    device_.SetPref("tav.token", sealed);
}

void Sync::Update() { http_.Step(); }

void Sync::OnDestroy() {
    // The routines run on this object's members, so they are stopped while those still exist.
    for (auto id : routines_) Scene().Routines().Stop(id);
    routines_.clear();
    // Fetches stopped with this client would leave their waiters queued for good: a later call
    // for the same address starts afresh instead.
    for (auto& url : fetching_) PictureWaiters().erase(url);
    fetching_.clear();
}

void Sync::Run(Platform::Routine routine) {
    auto& routines = Scene().Routines();
    std::erase_if(routines_, [&](auto id) { return !routines.Running(id); });
    auto id = routines.Start(Owner(), std::move(routine));
    // A routine that has already ended when Start returns is not recorded; the others are dropped
    // by a later Run once they finish.
    if (routines.Running(id)) routines_.push_back(id);
}

void Sync::Send(std::string method, std::string path, MapPtr body, std::string token, SendDone done) {
    Run(SendRoutine(std::move(method), std::move(path), std::move(body), std::move(token), std::move(done)));
}

Platform::Http::TransferPtr Sync::Begin(Platform::Http::Request request, const std::string& token) {
    if (!token.empty()) request.Headers.emplace_back("Authorization", "Bearer " + token);
    return http_.Start(std::move(request));
}

Platform::Http::Request Sync::JsonRequest(std::string method, std::string path, const MapPtr& body) {
    Platform::Http::Request request;
    request.Method = std::move(method);
    request.Url = Base() + path;
    request.TimeoutSeconds = TimeoutSeconds;
    // A null body sends no content and no content type, while an empty map still counts as a body.
    if (body) {
        request.Body = Json::Write(body);
        request.HasBody = true;
        request.Headers.emplace_back("Content-Type", "application/json");
    }
    request.Headers.emplace_back("Accept", "application/json");
    return request;
}

// The parameters are taken by value because the coroutine frame outlives the caller's arguments.
// The frame also holds the transfer, which keeps the plain pointer in the wait valid.
Platform::Routine Sync::SendRoutine(std::string method, std::string path, MapPtr body, std::string token,
                                    SendDone done) {
    auto transfer = Begin(JsonRequest(std::move(method), std::move(path), body), token);
    // A named wait over a plain pointer: g++ 12 can destroy a temporary inside a co_await twice,
    // which would drop a captured shared pointer once too often.
    const Platform::Http::Transfer* state = transfer.get();
    auto wait = Platform::Routine::Until([state] { return state->Done; });
    co_await wait;
    Response r = Read(*transfer);
    if (done) done(r);
}

// Success needs both a 2xx status and a true "ok" in the reply. A 200 whose body is not a JSON
// object therefore fails as "http_200", with Json left as the empty map so callers can read it
// without a null check.
Sync::Response Sync::Read(const Platform::Http::Transfer& t) {
    Response r;
    if (t.Failed) {
        r.Error = "offline";
        return r;
    }
    r.Code = t.Status;
    if (MapPtr json = Json::ParseObject(t.Body)) r.Json = json;
    if (r.Code >= 200 && r.Code <= 299 && J::Bool(r.Json, "ok")) {
        r.Ok = true;
        return r;
    }
    r.Error = J::Str(r.Json, "error");
    if (r.Error.empty()) r.Error = "http_" + std::to_string(r.Code);
    return r;
}

void Sync::Call(std::string method, std::string path, MapPtr body, CallDone done) {
    Send(std::move(method), std::move(path), std::move(body), Token(), [this, done](const Response& r) {
        if (r.Ok) {
            TakeMe(r.Json);
        } else {
            // Listeners are told only when the failure changed the account's state; a profile
            // taken on success is stored without a Raise.
            if (HandleAuthFailure(r)) Raise();
            // The callback gets no Response, so errors made on this side, such as "offline", are
            // put into the map for it to read.
            if (!r.Json->Has("error")) r.Json->Set("error", r.Error);
        }
        if (done) done(r.Ok, r.Json);
    });
}

std::string Sync::Plain(std::string_view text, std::size_t limit) {
    // A limit of 0 would wrap around in the subtraction below.
    limit = std::max<std::size_t>(limit, 1);
    // A cut text ends in an ellipsis within the bound.
    std::size_t room = Core::Utf16::Length(text) > limit ? limit - 1 : limit;
    std::string out;
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        std::size_t n = Core::Utf16::Decode(text, i, cp);
        // A byte that does not decode becomes one replacement character and is stepped over alone,
        // so the loop always advances.
        if (n == 0) {
            cp = 0xFFFD;
            n = 1;
        }
        i += n;
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) cp = ' ';
        // Look-alike angle quotes: the label then has no tag to read, and they mirror in
        // right-to-left lines the way the brackets would.
        if (cp == '<') cp = 0x2039;
        if (cp == '>') cp = 0x203A;
        std::size_t w = cp > 0xFFFF ? 2 : 1;
        // A character outside the basic plane takes two units and is never split: with one unit of
        // room left the text ends one short.
        if (units + w > room) break;
        units += w;
        Core::Utf16::Append(out, cp);
    }
    if (room < limit) out += "\u2026";
    return out;
}

}  // namespace Tavrel
