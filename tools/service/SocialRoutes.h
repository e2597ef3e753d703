#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "service/LocalService.h"

namespace Tavrel::Service {

// The public side of the stand-in, plugged into a LocalService: "/api/app/board" ranks a board's
// entries for the caller, "/api/app/profile" changes one thing of the caller's public profile
// under the username rules, and "/api/app/partner" makes, remakes or stops the caller's private
// partner page.
class SocialRoutes {
public:
    static constexpr std::string_view Kinds[] = {"week", "all", "focus", "city"};
    // Names no one may take, in any letter case.
    static constexpr std::string_view Reserved[] = {"admin", "tavrel", "support", "root", "moderator"};
    static constexpr int MaxRows = 100;

    // One user's standing on a board. An entry naming an account's e-mail shows that account's
    // username and picture (and is left out while the account has no username or has left the
    // board); the others show their own.
    struct Entry {
        std::string Email;
        std::string Username;
        std::string Avatar;
        std::string AvatarUrl;
        std::int64_t Level = 1;
        double Value = 0;
    };

    explicit SocialRoutes(LocalService& service);

    // Ranked by value, highest first (equal values keep their order).
    void SetBoard(const std::string& kind, std::vector<Entry> entries);
    // The account's partner page, empty while it has none.
    std::string Partner(const std::string& email) const;
    // Whether that page shows what the account is quitting.
    bool PartnerQuits(const std::string& email) const;

    // The error word for a username, empty when it may be taken by the account of that e-mail.
    std::string CheckUsername(std::string_view name, const std::string& email);

private:
    struct Link {
        std::string Url;
        bool Quits = false;
    };

    Reply Board(const Request& request);
    Reply Profile(const Request& request);
    Reply PartnerRoute(const Request& request);

    LocalService& service_;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Entry>> boards_;
    std::map<std::string, Link> partners_;  // by e-mail
    int links_ = 0;
};

}  // namespace Tavrel::Service
