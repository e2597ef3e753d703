// Sign-in through the browser: the device key, the nonce, the deep link back and the exchange of
// its code for a token.
#include "app/Sync.h"
#include "app/SyncDevice.h"
#include "core/J.h"
#include "core/Store.h"
#include "loc/Loc.h"
#include "platform/Log.h"
#include "platform/Uri.h"
#include "rules/Engine.h"

namespace Tavrel {

using Core::J;
using Core::Json;
using Core::Loc;
using Core::MapPtr;

std::string Sync::Random(int n) {
    return Random(n, [](std::span<unsigned char> out) { return Platform::KeyStore::RandomBytes(out); });
}

std::string Sync::Random(int n, const ByteSource& source) {
    // 248 is the largest multiple of 62 a byte holds: bytes from it up are drawn again, so every
    // character is equally likely.
    constexpr unsigned Limit = 256 / Alphabet.size() * Alphabet.size();
    std::string out;
    if (n <= 0) return out;
    out.reserve(static_cast<std::size_t>(n));
    unsigned char buffer[64];
    while (out.size() < static_cast<std::size_t>(n)) {
        if (!source(buffer)) return {};
        for (unsigned char b : buffer) {
            if (b >= Limit) continue;
            out += Alphabet[b % Alphabet.size()];
            if (out.size() == static_cast<std::size_t>(n)) break;
        }
    }
    return out;
}

std::string Sync::DeviceKey() {
    std::string key = device_.Pref("tav.device");
    if (!key.empty()) return key;
    std::string random = Random(28);
    if (random.empty()) {
        Platform::Log::Error("[Tavrel] sync: no random source for the device key");
        return {};
    }
    key = "tav_" + random;
    device_.SetPref("tav.device", key);
    return key;
}

void Sync::StartSignIn() {
    std::string nonce = Random(40);
    std::string device = DeviceKey();
    if (nonce.empty() || device.empty()) {
        Platform::Log::Error("[Tavrel] sync: no random source for signing in");
        return;
    }
    device_.SetPref("tav.nonce", nonce);
    signInWaiting_ = true;
    Status = State::SigningIn;
    LastError.clear();
    Raise();
    device_.OpenUrl(Base() + "/oauth/start?device=" + Platform::Uri::Escape(device) +
                    "&nonce=" + Platform::Uri::Escape(nonce) + "&lang=" + Loc::Lang);
}

std::map<std::string, std::string> Sync::Query(std::string_view link) {
    std::map<std::string, std::string> out;
    std::size_t q = link.find('?');
    if (q == std::string_view::npos) return out;
    std::string_view rest = link.substr(q + 1);
    rest = rest.substr(0, rest.find('#'));
    while (true) {
        std::size_t amp = rest.find('&');
        std::string_view piece = rest.substr(0, amp);
        std::size_t eq = piece.find('=');
        if (eq != std::string_view::npos && eq >= 1) {
            std::string value(piece.substr(eq + 1));
            for (char& c : value)
                if (c == '+') c = ' ';
            out[Platform::Uri::Unescape(piece.substr(0, eq))] = Platform::Uri::Unescape(value);
        }
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return out;
}

void Sync::HandleDeepLink(std::string_view link) {
    if (link.empty()) return;
    auto query = Query(link);
    const std::string& error = query["error"];
    if (!error.empty()) {
        if (Token().empty()) Status = State::SignedOut;
        // The browser's sign-in is over: no later code may be taken for it.
        device_.DeletePref("tav.nonce");
        signInWaiting_ = false;
        LastError = error == "cancelled" ? Loc::T("acc.cancelled") : Loc::T("acc.signInFailed", "why", Plain(error));
        Raise();
        return;
    }
    const std::string& code = query["code"];
    if (!code.empty()) Exchange(code);
}

void Sync::Exchange(const std::string& code) {
    // A code is taken only for a sign-in this app started and still waits for, with the nonce it
    // made: a link that arrives any other way could sign the app into someone else's account.
    std::string nonce = device_.Pref("tav.nonce");
    if (!signInWaiting_ || nonce.empty()) {
        Platform::Log::Warning("[Tavrel] sync: a sign-in code arrived with no sign-in under way; ignored");
        return;
    }
    // One exchange per nonce, whatever its answer.
    device_.DeletePref("tav.nonce");
    signInWaiting_ = false;

    MapPtr body = Json::NewMap();
    body->Set("code", code);
    body->Set("nonce", nonce);
    body->Set("device", DeviceKey());
    body->Set("deviceName", device_.DeviceName());
    body->Set("platform", device_.PlatformName());
    body->Set("model", device_.Model());
    body->Set("appVersion", AppVersion);
    Send("POST", "/api/app/token", body, "", [this](const Response& r) {
        std::string token = r.Ok ? J::Str(r.Json, "token") : std::string();
        if (token.empty()) {
            if (Token().empty()) Status = State::SignedOut;
            LastError = Loc::T("acc.signInFailed", "why", Plain(r.Error));
            Raise();
            return;
        }
        SetToken(token);
        if (store_) {
            store_->Cursor = 0;
            store_->MarkMetaDirty();
        }
        TakeAccount(J::Map(r.Json, "account"));
        if (engine_) engine_->Log("account.signin", Core::Engine::D({"email", Email}));
        Raise();
        if (Status == State::Approved) SyncNow();
        Refresh();
    });
}

}  // namespace Tavrel
