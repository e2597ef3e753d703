#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Json.h"
#include "service/Server.h"

namespace Tavrel::Service {

struct Account {
    std::string Email;
    std::string Name;
    std::string Status = "approved";  // "pending", "approved", "blocked" or any other word
    Core::MapPtr Profile;             // sent as "profile"; {} when null
    std::string Password;             // the web panel's, for approving a pending account
};

// A fault for the next request to one path: a status and body in place of the endpoint's
// answer, a reply held back (a slow service), or a connection closed without an answer.
struct Fault {
    int Status = 0;                   // 0: the endpoint's own answer
    std::optional<std::string> Body;  // replaces the answer's body (with Status, or 200)
    bool Drop = false;
    double Slow = 0;  // seconds to hold the answer back; Release ends every hold at once

    static Fault Code(int status, std::optional<std::string> body = std::nullopt);
    static Fault BadJson(int status = 200);
    static Fault Dropped();
    static Fault Held(double seconds);
};

// A stand-in of the maker's service on the loopback address, for tests and local trials: the
// account endpoints under "/Tavrel" (sign-in page, token exchange, account, handoff, sign-out),
// accounts in any state (approved with the panel password through "claim"), one-time sign-in codes bound to the device
// and nonce that asked for them, bearer tokens that can be revoked, and faults on request. Further endpoints (sync,
// photos) plug in with On and use Bearer for their tokens. Handlers run on the server's
// threads with the service's lock held, so they may use its state freely.
class LocalService {
public:
    using Route = std::function<Reply(const Request&)>;
    static constexpr std::string_view Root = "/Tavrel";
    static constexpr std::string_view DeepLink = "tavrel://auth";

    LocalService();
    ~LocalService();
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    // On a free loopback port unless one is given.
    bool Start(int port = 0);
    void Stop();
    // "http://127.0.0.1:" + port: what the app takes as its site.
    std::string Site() const;

    // Where handoff addresses point (the service's web site).
    void SetWebSite(std::string site);
    void AddAccount(Account account);
    void SetStatus(const std::string& email, const std::string& status);
    // The browser's part of signing in: reads the device and nonce from the sign-in address the
    // app opened and gives the deep link back, with a fresh code for the account, or with
    // "error=cancelled" for an empty email.
    std::string SignIn(std::string_view startUrl, const std::string& email);
    void Revoke(const std::string& email);
    // The last token handed out, for tests that look for it where it must not be.
    std::string LastToken() const;

    // For the next request to Root + path ("/api/app/me"); several queue up in order.
    void FailNext(const std::string& path, Fault fault);
    void Release();
    std::vector<Request> Requests() const;
    // Requests to Root + path so far.
    int Count(const std::string& path) const;

    // Adds an endpoint at Root + path; a path ending in "/" takes everything below it.
    void On(const std::string& method, const std::string& path, Route route);
    // The account of the request's bearer token, or null with the refusal in `refusal`:
    // 401 "no_token", "bad_token" or "revoked".
    Account* Bearer(const Request& request, Reply& refusal);
    // The same for endpoints only an approved account may use: also 403 "blocked" or
    // "account_pending".
    Account* ApprovedBearer(const Request& request, Reply& refusal);
    // Every account, for endpoints that look at others than the caller (in a handler only,
    // where the lock is held).
    std::vector<Account>& Accounts() { return accounts_; }
    // Wrong panel passwords an account may give before it has to wait.
    static constexpr int ClaimTries = 5;

    static Reply JsonReply(int status, const Core::Json& body);
    static Reply Error(int status, std::string_view word);
    static Core::MapPtr AccountJson(const Account& account);

private:
    struct Code {
        std::string Nonce;
        std::string Device;
        std::string Email;
    };
    struct Token {
        std::string Email;
        bool Revoked = false;
    };

    Reply Handle(const Request& request);
    const Route* Find(const std::string& method, const std::string& path) const;
    std::string NewSecret(std::string_view prefix);
    void AddAccountRoutes();

    Reply OAuthStart(const Request& request);
    Reply TokenExchange(const Request& request);
    Reply Me(const Request& request);
    Reply Handoff(const Request& request);
    Reply SignOut(const Request& request);
    Reply Claim(const Request& request);
    std::string IssueCode(const std::string& device, const std::string& nonce, const std::string& email);

    Server server_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::uint64_t releases_ = 0;
    std::string webSite_ = "https://tavrel.example";
    std::vector<Account> accounts_;
    std::map<std::string, Code> codes_;
    std::map<std::string, Token> tokens_;
    std::map<std::string, int> wrongClaims_;  // by e-mail
    std::string lastToken_;
    std::map<std::string, std::deque<Fault>> faults_;
    std::vector<Request> requests_;
    std::map<std::string, Route> routes_;  // method + " " + path
};

}  // namespace Tavrel::Service
