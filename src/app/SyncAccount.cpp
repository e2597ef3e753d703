// The account once signed in: its fields and profile, the refresh, refused credentials, signing
// out, and web pages opened signed in.
#include "app/Sync.h"
#include "app/SyncDevice.h"
#include "core/J.h"
#include "core/Store.h"
#include "loc/Loc.h"
#include "rules/Engine.h"

namespace Tavrel {

using Core::J;
using Core::Json;
using Core::Loc;
using Core::MapPtr;

// The word is stored as it came, and Init maps it by the same rule, so an unknown one reads as
// pending now and after a restart.
void Sync::SetStatusWord(const std::string& word) {
    Status = word == "approved" ? State::Approved : word == "blocked" ? State::Blocked : State::Pending;
    device_.SetPref("tav.status", word);
}

void Sync::TakeAccount(const MapPtr& account) {
    if (!account) return;
    Email = J::Str(account, "email");
    AccountName = J::Str(account, "name");
    device_.SetPref("tav.email", Email);
    device_.SetPref("tav.name", AccountName);
    SetStatusWord(J::Str(account, "status"));
}

void Sync::TakeMe(const MapPtr& reply) {
    MapPtr profile = J::Map(reply, "profile");
    // A reply without a profile leaves the known one in place, which lets Call pass every
    // successful reply here.
    if (!profile) return;
    Profile = profile;
    device_.SetPref("tav.profile", Json::Write(profile));
}

void Sync::Refresh(Done done) {
    std::string token = Token();
    if (token.empty()) {
        if (done) done();
        return;
    }
    Send("GET", "/api/app/me", nullptr, token, [this, done](const Response& r) {
        if (r.Ok) {
            TakeAccount(J::Map(r.Json, "account"));
            TakeMe(r.Json);
        } else {
            HandleAuthFailure(r);
        }
        // Listeners and the caller see the new state before a sync starts. Status is read again
        // after them, since either may have signed out.
        Raise();
        if (done) done();
        if (Status == State::Approved) SyncNow();
    });
}

// Returns true when the account's state was set here, leaving the Raise to the caller. A 401 with
// any other error does not cost the user the token.
bool Sync::HandleAuthFailure(const Response& r) {
    std::string error = J::Str(r.Json, "error");
    if (r.Code == 401 && (error == "revoked" || error == "bad_token" || error == "no_token")) {
        ForgetToken();
        LastError = Loc::T("acc.revoked");
        return true;
    }
    if (r.Code == 403 && error == "blocked") {
        // Blocking keeps the token, unlike a refusal of the token itself, so a later Refresh can
        // still ask for the account's status.
        Status = State::Blocked;
        device_.SetPref("tav.status", "blocked");
        LastError = Loc::T("acc.blocked");
        return true;
    }
    if (r.Code == 403 && error == "account_pending") {
        Status = State::Pending;
        device_.SetPref("tav.status", "pending");
        return true;
    }
    return false;
}

void Sync::ForgetToken() {
    SetToken("");
    Status = State::SignedOut;
    device_.SetPref("tav.status", "");
    // The store is absent until Init. The sync cursor goes back to 0 along with the token, so it
    // is not carried into the next sign-in.
    if (store_) {
        store_->Cursor = 0;
        store_->MarkMetaDirty();
    }
}

void Sync::SignOut() {
    // The token is read before it is forgotten and travels with the request. Signing out here does
    // not wait for the reply, so it also works offline.
    std::string token = Token();
    if (!token.empty()) Send("POST", "/api/app/signout", Json::NewMap(), token, nullptr);
    ForgetToken();
    if (engine_) engine_->Log("account.signout");
    Raise();
}

void Sync::Claim(const std::string& password, ClaimDone done) {
    MapPtr body = Json::NewMap();
    body->Set("password", password);
    // Send is used rather than Call because a 401 here stands for a wrong password and must not go
    // through HandleAuthFailure.
    Send("POST", "/api/app/claim", body, Token(), [this, done](const Response& r) {
        if (r.Ok) {
            TakeAccount(J::Map(r.Json, "account"));
            Raise();
            if (done) done(true, {});
            SyncNow();
            return;
        }
        std::string text = r.Code == 401   ? Loc::T("acc.claimWrong")
                           : r.Code == 429 ? Loc::T("acc.claimLimited")
                                           : Plain(r.Error);
        if (done) done(false, text);
    });
}

// Persian pages have no prefix: with the language "en", the path "/x" becomes "/en/x", and with
// "fa" it stays "/x".
std::string Sync::LangPrefix() { return Loc::Lang == "fa" ? std::string() : "/" + Loc::Lang; }

std::string Sync::Page(std::string_view path) { return Site() + LangPrefix() + std::string(path); }

void Sync::OpenSignedIn(std::string_view path) {
    if (Status != State::Approved) {
        device_.OpenUrl(Page(path));
        return;
    }
    // The prefixed path is fixed before the request, so the fallback opens the same page even if
    // the language changes meanwhile.
    std::string next = LangPrefix() + std::string(path);
    MapPtr body = Json::NewMap();
    body->Set("next", next);
    Call("POST", "/api/app/handoff", body, [this, next](bool ok, const MapPtr& json) {
        std::string url = ok ? J::Str(json, "url") : std::string();
        // Only a secure page of any site is opened as given; anything else falls back to our own.
        device_.OpenUrl(url.starts_with("https://") ? url : Site() + next);
    });
}

}  // namespace Tavrel
