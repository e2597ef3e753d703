/*
 * Plays the account service in memory behind a local HTTP server. Requests enter through Handle,
 * which records them, applies a queued fault if there is one, and otherwise runs the matching
 * route. Signing in passes through three maps' worth of state: IssueCode stores a code,
 * TokenExchange trades it for a token, and Bearer resolves that token to an account in later
 * requests. One mutex guards all of this; the public methods that tests call take it themselves,
 * while handlers and the private helpers expect it to be held already.
 */
#include "service/LocalService.h"

#include <chrono>
#include <random>

#include "core/J.h"
#include "platform/Uri.h"

namespace Tavrel::Service {

using Core::J;
using Core::Json;
using Core::MapPtr;

Fault Fault::Code(int status, std::optional<std::string> body) {
    Fault f;
    f.Status = status;
    // Without a body the reply is an empty one, not the endpoint's own, so even Code(0) replaces
    // the answer, with status 200.
    f.Body = body ? std::move(body) : std::optional<std::string>(std::string());
    return f;
}

// The object is cut off in the middle of a literal, so a JSON parser has to reject it.
Fault Fault::BadJson(int status) { return Code(status, std::string("{\"ok\": tru")); }

Fault Fault::Dropped() {
    Fault f;
    f.Drop = true;
    return f;
}

// Status and Body stay unset, so once the wait ends Handle goes on to the endpoint's own answer.
Fault Fault::Held(double seconds) {
    Fault f;
    f.Slow = seconds;
    return f;
}

LocalService::LocalService() : server_([this](const Request& r) { return Handle(r); }) { AddAccountRoutes(); }

LocalService::~LocalService() { Stop(); }

bool LocalService::Start(int port) { return server_.Start(port); }

void LocalService::Stop() {
    // Wakes requests that are waiting out a held fault, so they need not sit through the rest of
    // their time while the server stops.
    Release();
    server_.Stop();
}

std::string LocalService::Site() const { return "http://127.0.0.1:" + std::to_string(server_.Port()); }

void LocalService::SetWebSite(std::string site) {
    std::lock_guard lock(mutex_);
    webSite_ = std::move(site);
}

void LocalService::AddAccount(Account account) {
    std::lock_guard lock(mutex_);
    // Me clones the profile into its reply, so it must be a map by then.
    if (!account.Profile) account.Profile = Json::NewMap();
    accounts_.push_back(std::move(account));
}

void LocalService::SetStatus(const std::string& email, const std::string& status) {
    std::lock_guard lock(mutex_);
    for (auto& a : accounts_)
        if (a.Email == email) a.Status = status;
}

void LocalService::Revoke(const std::string& email) {
    std::lock_guard lock(mutex_);
    // Tokens are marked, not erased, so that Bearer can answer "revoked" instead of "bad_token".
    // Tokens issued afterwards work again.
    for (auto& [token, t] : tokens_)
        if (t.Email == email) t.Revoked = true;
}

std::string LocalService::LastToken() const {
    std::lock_guard lock(mutex_);
    return lastToken_;
}

void LocalService::FailNext(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    // The key has no method, so the fault hits the next request to the path, whether GET or POST.
    faults_[std::string(Root) + path].push_back(std::move(fault));
}

void LocalService::Release() {
    std::lock_guard lock(mutex_);
    // A counter instead of a flag: each hold compares it with the value it saw at its start, so a
    // release ends current holds without cutting short later ones.
    ++releases_;
    released_.notify_all();
}

std::vector<Request> LocalService::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int LocalService::Count(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::string full = std::string(Root) + path;
    int n = 0;
    // Handle records a request before anything else, so failed, dropped and unknown ones count
    // too.
    for (auto& r : requests_) n += r.Path == full;
    return n;
}

void LocalService::On(const std::string& method, const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[method + " " + std::string(Root) + path] = std::move(route);
}

// Keys include the method. With "GET /Tavrel/a/" and "GET /Tavrel/a/b/" registered, "GET
// /Tavrel/a/b/c" goes to the second. The pointer leads into routes_, so it is to be used under the
// lock.
const LocalService::Route* LocalService::Find(const std::string& method, const std::string& path) const {
    auto it = routes_.find(method + " " + path);
    if (it != routes_.end()) return &it->second;
    // The longest "/"-ended prefix wins.
    const Route* best = nullptr;
    std::size_t bestLength = 0;
    std::string key = method + " " + path;
    for (auto& [k, route] : routes_)
        if (k.ends_with("/") && key.starts_with(k) && k.size() > bestLength) {
            best = &route;
            bestLength = k.size();
        }
    return best;
}

Reply LocalService::Handle(const Request& request) {
    std::unique_lock lock(mutex_);
    requests_.push_back(request);
    std::optional<Fault> fault;
    if (auto it = faults_.find(request.Path); it != faults_.end() && !it->second.empty()) {
        // Taken off the queue before any wait, so a request arriving during the hold gets the next
        // fault, not this one.
        fault = std::move(it->second.front());
        it->second.pop_front();
    }
    if (fault && fault->Slow > 0) {
        std::uint64_t seen = releases_;
        // The wait gives up the mutex, which lets other requests run and lets Release get in. The
        // predicate keeps a spurious wakeup from ending the hold early.
        released_.wait_for(lock, std::chrono::duration<double>(fault->Slow), [&] { return releases_ != seen; });
    }
    if (fault && fault->Drop) {
        Reply r;
        r.Drop = true;
        return r;
    }
    if (fault && (fault->Status || fault->Body)) {
        Reply r;
        r.Status = fault->Status ? fault->Status : 200;
        r.Body = fault->Body.value_or("");
        return r;
    }
    const Route* route = Find(request.Method, request.Path);
    if (!route) return Error(404, "not_found");
    // The route runs with the lock held. It must not call methods that lock, such as On or
    // FailNext, because std::mutex is not recursive.
    return (*route)(request);
}

Reply LocalService::JsonReply(int status, const Json& body) {
    Reply r;
    r.Status = status;
    r.Body = Json::Write(body);
    return r;
}

Reply LocalService::Error(int status, std::string_view word) {
    MapPtr m = Json::NewMap();
    m->Set("ok", false);
    m->Set("error", word);
    return JsonReply(status, m);
}

MapPtr LocalService::AccountJson(const Account& account) {
    MapPtr m = Json::NewMap();
    m->Set("email", account.Email);
    m->Set("name", account.Name);
    m->Set("status", account.Status);
    return m;
}

std::string LocalService::NewSecret(std::string_view prefix) {
    static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    // The upper bound is inclusive, hence size() - 1.
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string s(prefix);
    for (int i = 0; i < 32; ++i) s += letters[pick(source)];
    return s;
}

// The result points into accounts_, so it holds only under the lock and until an account is added.
Account* LocalService::Bearer(const Request& request, Reply& refusal) {
    std::string auth = request.Header("authorization");
    // "Bearer " is 7 characters long; a header of just that length carries no token.
    if (!auth.starts_with("Bearer ") || auth.size() == 7) {
        refusal = Error(401, "no_token");
        return nullptr;
    }
    auto it = tokens_.find(auth.substr(7));
    if (it == tokens_.end()) {
        refusal = Error(401, "bad_token");
        return nullptr;
    }
    if (it->second.Revoked) {
        refusal = Error(401, "revoked");
        return nullptr;
    }
    for (auto& a : accounts_)
        if (a.Email == it->second.Email) return &a;
    refusal = Error(401, "bad_token");
    return nullptr;
}

Account* LocalService::ApprovedBearer(const Request& request, Reply& refusal) {
    Account* account = Bearer(request, refusal);
    if (!account || account->Status == "approved") return account;
    // Any status other than "approved" and "blocked" is reported as "account_pending".
    refusal = Error(403, account->Status == "blocked" ? "blocked" : "account_pending");
    return nullptr;
}

void LocalService::AddAccountRoutes() {
    // Written straight into the map, in the key form On builds. No lock is needed, as this runs in
    // the constructor, before the server is started.
    routes_["GET " + std::string(Root) + "/oauth/start"] = [this](const Request& r) { return OAuthStart(r); };
    routes_["POST " + std::string(Root) + "/api/app/token"] = [this](const Request& r) { return TokenExchange(r); };
    routes_["GET " + std::string(Root) + "/api/app/me"] = [this](const Request& r) { return Me(r); };
    routes_["POST " + std::string(Root) + "/api/app/handoff"] = [this](const Request& r) { return Handoff(r); };
    routes_["POST " + std::string(Root) + "/api/app/signout"] = [this](const Request& r) { return SignOut(r); };
    routes_["POST " + std::string(Root) + "/api/app/claim"] = [this](const Request& r) { return Claim(r); };
}

std::string LocalService::IssueCode(const std::string& device, const std::string& nonce, const std::string& email) {
    // Codes carry characters that need escaping in a link, so the app's reading of it is tried too.
    std::string code = NewSecret("c+") + "/=";
    codes_[code] = Code{nonce, device, email};
    return code;
}

// The email is not checked here: a code for an unknown account is still issued, and TokenExchange
// answers it with "bad_code".
std::string LocalService::SignIn(std::string_view startUrl, const std::string& email) {
    if (email.empty()) return std::string(DeepLink) + "?error=cancelled";
    std::map<std::string, std::string> query;
    std::size_t q = startUrl.find('?');
    std::string_view rest = q == std::string_view::npos ? std::string_view() : startUrl.substr(q + 1);
    while (!rest.empty()) {
        std::size_t amp = rest.find('&');
        std::string_view piece = rest.substr(0, amp);
        std::size_t eq = piece.find('=');
        // Pieces without "=" are skipped, and a repeated key keeps its last value.
        if (eq != std::string_view::npos)
            query[Server::Unescape(piece.substr(0, eq), true)] = Server::Unescape(piece.substr(eq + 1), true);
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    std::lock_guard lock(mutex_);
    // A missing device or nonce becomes an empty string. A code with an empty nonce cannot be
    // exchanged, since TokenExchange refuses empty nonces.
    return std::string(DeepLink) + "?code=" + Platform::Uri::Escape(IssueCode(query["device"], query["nonce"], email));
}

Reply LocalService::OAuthStart(const Request& request) {
    auto get = [&](const char* k) {
        auto it = request.Query.find(k);
        return it == request.Query.end() ? std::string() : it->second;
    };
    std::string device = get("device"), nonce = get("nonce"), email = get("email");
    if (device.empty() || nonce.empty()) return Error(400, "bad_request");
    // A trial sign-in without a password: the account named by "email", else the first one.
    if (email.empty() && !accounts_.empty()) email = accounts_.front().Email;
    // With no accounts at all the email may still be empty here; nothing matches, and the link
    // carries "error=no_account".
    bool known = false;
    for (auto& a : accounts_) known = known || a.Email == email;
    std::string link =
        std::string(DeepLink) +
        (known ? "?code=" + Platform::Uri::Escape(IssueCode(device, nonce, email)) : "?error=no_account");
    Reply r;
    r.Status = 302;
    r.Type = "text/plain";
    r.Headers.emplace_back("Location", link);
    r.Body = link;
    return r;
}

Reply LocalService::TokenExchange(const Request& request) {
    MapPtr body = Json::ParseObject(request.Body);
    if (!body) return Error(400, "bad_json");
    auto it = codes_.find(J::Str(body, "code"));
    if (it == codes_.end()) return Error(400, "bad_code");
    // Copied because the erase below invalidates the iterator.
    Code code = it->second;
    codes_.erase(it);  // one try per code, right or wrong
    std::string nonce = J::Str(body, "nonce");
    if (nonce.empty() || nonce != code.Nonce) return Error(400, "bad_nonce");
    if (J::Str(body, "device") != code.Device) return Error(400, "bad_device");
    const Account* account = nullptr;
    for (auto& a : accounts_)
        if (a.Email == code.Email) account = &a;
    if (!account) return Error(400, "bad_code");
    std::string token = NewSecret("tok_");
    tokens_[token] = Token{account->Email, false};
    lastToken_ = token;
    MapPtr reply = Json::NewMap();
    reply->Set("ok", true);
    reply->Set("token", token);
    reply->Set("account", AccountJson(*account));
    return JsonReply(200, reply);
}

// Uses Bearer, not ApprovedBearer, so a pending or blocked account can still read its own status.
Reply LocalService::Me(const Request& request) {
    Reply refusal;
    Account* account = Bearer(request, refusal);
    if (!account) return refusal;
    MapPtr reply = Json::NewMap();
    reply->Set("ok", true);
    reply->Set("account", AccountJson(*account));
    reply->Set("profile", Json::Clone(account->Profile));
    return JsonReply(200, reply);
}

Reply LocalService::Handoff(const Request& request) {
    Reply refusal;
    if (!Bearer(request, refusal)) return refusal;
    std::string next = J::Str(Json::ParseObject(request.Body), "next");
    MapPtr reply = Json::NewMap();
    reply->Set("ok", true);
    reply->Set("url",
               webSite_ + next + (next.find('?') == std::string::npos ? "?" : "&") + "handoff=" + NewSecret("h_"));
    return JsonReply(200, reply);
}

Reply LocalService::SignOut(const Request& request) {
    Reply refusal;
    if (!Bearer(request, refusal)) return refusal;
    // Bearer has just found this token, so the lookup cannot create an entry. The account's other
    // tokens stay valid.
    tokens_[request.Header("authorization").substr(7)].Revoked = true;
    MapPtr reply = Json::NewMap();
    reply->Set("ok", true);
    return JsonReply(200, reply);
}

Reply LocalService::Claim(const Request& request) {
    Reply refusal;
    Account* account = Bearer(request, refusal);
    if (!account) return refusal;
    int& wrong = wrongClaims_[account->Email];
    // Checked before the password: after five wrong ones the sixth try gets 429 even if it is
    // right.
    if (wrong >= ClaimTries) return Error(429, "too_many");
    std::string password = J::Str(Json::ParseObject(request.Body), "password");
    // An account with no password set cannot be claimed, not even with an empty one.
    if (account->Password.empty() || password != account->Password) {
        ++wrong;
        return Error(401, "wrong_password");
    }
    wrong = 0;
    // Only "pending" moves on; a blocked account stays blocked although the right password is
    // answered with 200.
    if (account->Status == "pending") account->Status = "approved";
    MapPtr reply = Json::NewMap();
    reply->Set("ok", true);
    reply->Set("account", AccountJson(*account));
    return JsonReply(200, reply);
}

}  // namespace Tavrel::Service
