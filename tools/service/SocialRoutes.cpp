/*
 * Answers the board, profile and partner routes of a LocalService and keeps the boards and partner
 * links in memory. Each route first asks the service for the approved account behind the request
 * and returns the service's refusal if there is none. Profile edits the account's own profile map,
 * and Board reads those same maps, so a new username or picture shows on the next board request.
 * The mutex guards the boards, the partner links and the link counter.
 */
#include "service/SocialRoutes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <random>

#include "core/J.h"

namespace Tavrel::Service {

using Core::J;
using Core::Json;
using Core::MapPtr;

namespace {

// Folds only A to Z, whatever the locale, which is enough because usernames are limited to
// letters, digits and underscores.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string Trimmed(std::string_view text) {
    std::size_t a = text.find_first_not_of(" \t\r\n");
    // Text made only of blanks gives an empty string; without this return the substr below would
    // be called with npos and throw.
    if (a == std::string_view::npos) return {};
    std::size_t b = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(a, b - a + 1));
}

// Accepts exactly "a1" to "a8".
bool Preset(std::string_view id) {
    return id.size() == 2 && id[0] == 'a' && id[1] >= '1' && id[1] <= '8';
}

MapPtr Ok() {
    MapPtr m = Json::NewMap();
    m->Set("ok", true);
    return m;
}

// A board value as the service sends it: a whole number when it is one.
Json Number(double v) {
    // The tolerance absorbs small floating point errors: 940.0000000001 is sent as 940, while 12.5
    // stays a fraction.
    if (std::abs(v - std::round(v)) < 1e-9) return Json(static_cast<std::int64_t>(std::llround(v)));
    return Json(v);
}

}  // namespace

SocialRoutes::SocialRoutes(LocalService& service) : service_(service) {
    // The handlers capture this object, so it has to live as long as the service can still call
    // them.
    service.On("GET", "/api/app/board", [this](const Request& r) { return Board(r); });
    service.On("POST", "/api/app/profile", [this](const Request& r) { return Profile(r); });
    service.On("POST", "/api/app/partner", [this](const Request& r) { return PartnerRoute(r); });
}

void SocialRoutes::SetBoard(const std::string& kind, std::vector<Entry> entries) {
    std::lock_guard lock(mutex_);
    // Board counts ranks by walking the list in this order and does not sort again, so entries
    // must be stored already sorted. The new list replaces the whole board of that kind.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Value > b.Value; });
    boards_[kind] = std::move(entries);
}

std::string SocialRoutes::Partner(const std::string& email) const {
    std::lock_guard lock(mutex_);
    auto it = partners_.find(email);
    return it == partners_.end() ? std::string() : it->second.Url;
}

bool SocialRoutes::PartnerQuits(const std::string& email) const {
    std::lock_guard lock(mutex_);
    auto it = partners_.find(email);
    return it != partners_.end() && it->second.Quits;
}

// Checks run from shape to reserved words to other accounts, and the first failure decides the
// word: "ab" is username_invalid, "Admin" is username_reserved. The account with the given e-mail
// is skipped in the last check, so a user can send the same name again or change only its letter
// case.
std::string SocialRoutes::CheckUsername(std::string_view name, const std::string& email) {
    if (name.size() < 3 || name.size() > 20) return "username_invalid";
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return "username_invalid";
    std::string lower = Lower(name);
    for (std::string_view r : Reserved)
        if (lower == r) return "username_reserved";
    for (const Account& a : service_.Accounts())
        if (a.Email != email && a.Profile && Lower(J::Str(a.Profile, "username")) == lower) return "username_taken";
    return {};
}

Reply SocialRoutes::Board(const Request& request) {
    Reply refusal;
    Account* caller = service_.ApprovedBearer(request, refusal);
    if (!caller) return refusal;
    auto q = request.Query.find("kind");
    std::string kind = q == request.Query.end() ? "week" : q->second;
    // Refusing unknown kinds here also means that the boards_ lookup below can add an empty board
    // only for a listed kind.
    if (std::find(std::begin(Kinds), std::end(Kinds), kind) == std::end(Kinds))
        return LocalService::Error(400, "bad_kind");
    int limit = 50;
    if (auto l = request.Query.find("limit"); l != request.Query.end()) {
        const std::string& t = l->second;
        // Text that is not a number, or is too large for an int, falls back to 50. A number out of
        // range is pulled in by the clamp: 0 becomes 1 and 500 becomes 100.
        if (std::from_chars(t.data(), t.data() + t.size(), limit).ec != std::errc()) limit = 50;
    }
    limit = std::clamp(limit, 1, MaxRows);

    std::lock_guard lock(mutex_);
    Core::ListPtr rows = Json::NewList();
    MapPtr you = Json::NewMap();
    // Rank 0 and value 0 remain when the caller has no visible entry on this board.
    you->Set("rank", std::int64_t{0});
    you->Set("value", std::int64_t{0});
    std::int64_t rank = 0;
    for (const Entry& e : boards_[kind]) {
        MapPtr shown = Json::NewMap();
        shown->Set("username", e.Username);
        shown->Set("avatar", e.Avatar);
        shown->Set("avatarUrl", e.AvatarUrl);
        if (!e.Email.empty()) {
            const Account* a = nullptr;
            for (const Account& each : service_.Accounts())
                if (each.Email == e.Email) a = &each;
            // Skipped before the rank is counted, so a hidden entry leaves no gap: with values
            // 940, 310 and 120 and the second hidden, the third gets rank 2.
            if (!a || !a->Profile || J::Str(a->Profile, "username").empty() || !J::Bool(a->Profile, "board", true))
                continue;
            for (const char* key : {"username", "avatar", "avatarUrl"}) shown->Set(key, J::Str(a->Profile, key));
        }
        ++rank;
        bool self = !e.Email.empty() && e.Email == caller->Email;
        if (self) {
            you->Set("rank", rank);
            you->Set("value", Number(e.Value));
        }
        // Goes on instead of stopping, so a caller below the last row still gets a rank. With
        // limit 1 and the caller second, "rows" holds one entry and "you" says rank 2.
        if (rank > limit) continue;
        MapPtr row = Json::NewMap();
        row->Set("rank", rank);
        row->Set("you", self);
        for (const char* key : {"avatar", "avatarUrl", "username"}) row->Set(key, J::Str(shown, key));
        row->Set("level", e.Level);
        row->Set("value", Number(e.Value));
        rows->push_back(row);
    }
    MapPtr reply = Ok();
    reply->Set("kind", kind);
    reply->Set("you", you);
    reply->Set("rows", rows);
    return LocalService::JsonReply(200, reply);
}

Reply SocialRoutes::Profile(const Request& request) {
    Reply refusal;
    Account* account = service_.ApprovedBearer(request, refusal);
    if (!account) return refusal;
    MapPtr body = Json::ParseObject(request.Body);
    if (!body) return LocalService::Error(400, "bad_json");
    // The username, avatar and flag steps all write into this map, so an account without a profile
    // gets an empty one first.
    if (!account->Profile) account->Profile = Json::NewMap();
    MapPtr profile = account->Profile;
    bool changed = false;
    if (body->Has("username")) {
        const Json& name = body->Get("username");
        if (!name.IsString()) return LocalService::Error(400, "username_invalid");
        std::string wanted = Trimmed(name.AsString());
        // The trimmed name is both checked and stored, so " mina " is saved as "mina". The word
        // from CheckUsername goes out as the error itself.
        if (std::string why = CheckUsername(wanted, account->Email); !why.empty()) return LocalService::Error(400, why);
        profile->Set("username", wanted);
        changed = true;
    }
    if (body->Has("avatar")) {
        const Json& avatar = body->Get("avatar");
        // A value that is not a string becomes an empty id, which matches neither choice below and
        // ends as bad_avatar.
        std::string id = avatar.IsString() ? std::string(avatar.AsString()) : std::string();
        if (id == "google") {
            profile->Set("avatar", id);
            profile->Set("avatarUrl", "https://tavrel.example/google/" + account->Email + ".jpg");
        } else if (Preset(id)) {
            profile->Set("avatar", id);
        } else {
            return LocalService::Error(400, "bad_avatar");
        }
        changed = true;
    }
    for (const char* key : {"board", "public"})
        if (body->Has(key)) {
            const Json& flag = body->Get(key);
            if (!flag.IsBool()) return LocalService::Error(400, "bad_value");
            profile->Set(key, flag.AsBool());
            changed = true;
        }
    // Reached when the body is valid JSON but holds none of the four known keys.
    if (!changed) return LocalService::Error(400, "nothing_to_change");
    MapPtr reply = Ok();
    // The reply gets a copy, so it does not share the account's live map.
    reply->Set("profile", Json::Clone(profile));
    return LocalService::JsonReply(200, reply);
}

Reply SocialRoutes::PartnerRoute(const Request& request) {
    Reply refusal;
    Account* account = service_.ApprovedBearer(request, refusal);
    if (!account) return refusal;
    MapPtr body = Json::ParseObject(request.Body);
    if (!body || !body->Get("enable").IsBool()) return LocalService::Error(400, "bad_json");
    bool enable = body->Get("enable").AsBool();
    std::lock_guard lock(mutex_);
    MapPtr reply = Ok();
    if (!enable) {
        // Erasing a missing entry does nothing, so turning the page off twice is answered with ok
        // both times.
        partners_.erase(account->Email);
        return LocalService::JsonReply(200, reply);
    }
    // A new link each time, so a link once shared can be taken back by making another.
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    // The counter in front makes every link of this object different even if the random letters
    // were to repeat; the first has the form "1-" and 16 characters.
    std::string key = std::to_string(++links_) + "-";
    for (int i = 0; i < 16; ++i) key += letters[pick(source)];
    // One slot per e-mail, so the new address overwrites the old one, and the quits flag is taken
    // afresh from this request.
    Link& link = partners_[account->Email];
    link.Url = "https://tavrel.example/tavrel/partner/" + key;
    link.Quits = J::Bool(body, "quits", false);
    reply->Set("url", link.Url);
    return LocalService::JsonReply(200, reply);
}

}  // namespace Tavrel::Service
