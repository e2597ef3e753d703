#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "service/LocalService.h"

namespace Tavrel::Service {

// The data side of the stand-in service, plugged into a LocalService: "/api/app/sync" keeps each
// account's records with a change cursor (the newer "updatedAt" wins; an older or conflicting
// copy is answered as stale), takes log entries once per id, and checks the client's request
// limits; "/api/app/photo/" + id stores and serves photo files; "/api/app/avatar" takes a
// picture into the profile.
class SyncRoutes {
public:
    static constexpr int MaxDocs = 500;
    static constexpr int MaxLogs = 1000;
    static constexpr std::size_t MaxBodyBytes = 1433600;

    struct Photo {
        std::string Bytes;
        std::string Type;
        std::string Width;  // the "X-Photo-Width" and "X-Photo-Height" headers as sent
        std::string Height;
    };

    explicit SyncRoutes(LocalService& service);

    // Changed records per reply; the rest follow with "more".
    void SetPage(int docs);
    // Records of this kind are "rejected".
    void Refuse(const std::string& kind);

    // An account's records by "kind/id", each its compact wire JSON.
    std::map<std::string, std::string> Docs(const std::string& email) const;
    // Log entry ids as they arrived, repeats included.
    std::vector<std::string> Logs(const std::string& email) const;
    // Requests refused for breaking the limits.
    int Oversized() const;
    std::map<std::string, Photo> Photos() const;
    void PutPhoto(const std::string& id, std::string bytes);

private:
    struct Stored {
        std::string Wire;
        std::int64_t UpdatedAt = 0;
        std::int64_t Seq = 0;
    };
    struct Data {
        std::map<std::string, Stored> Docs;
        std::vector<std::string> Logs;
        std::set<std::string> LogIds;
    };

    Reply Sync(const Request& request);
    static std::string PhotoId(const Request& request);
    Reply PutPhotoRoute(const Request& request);
    Reply GetPhotoRoute(const Request& request);
    Reply Avatar(const Request& request);

    LocalService& service_;
    mutable std::mutex mutex_;
    std::map<std::string, Data> data_;  // by e-mail
    std::map<std::string, Photo> photos_;
    std::set<std::string> refused_;
    std::int64_t seq_ = 0;
    int page_ = 100;
    int oversized_ = 0;
};

}  // namespace Tavrel::Service
