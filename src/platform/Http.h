#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tavrel::Platform {

// Web requests on libcurl's multi interface. Start hands a request over and returns at once;
// Step, called once per frame, moves every transfer on without waiting, so no frame ever blocks
// on the network. TLS peers are always verified; plain http is taken only for loopback hosts
// (the local stand-in service), and redirects are never followed, so a bearer header cannot be
// carried to another host. Main thread only.
class Http {
public:
    // Replies larger than this are cut off as failed transfers.
    static constexpr std::size_t MaxReplyBytes = 64u << 20;

    struct Request {
        std::string Method = "GET";
        std::string Url;
        std::vector<std::pair<std::string, std::string>> Headers;
        std::string Body;
        bool HasBody = false;
        double TimeoutSeconds = 45;
        // A reply body longer than this fails the transfer (never more than MaxReplyBytes).
        std::size_t MaxBytes = MaxReplyBytes;
    };

    // One transfer's outcome. Failed means no HTTP reply was had (no connection, a time-out, a
    // refused address, a broken reply); Error then says why, in words that hold neither headers
    // nor bodies.
    struct Transfer {
        bool Done = false;
        bool Failed = false;
        long Status = 0;
        std::string Body;
        std::string Error;
    };
    using TransferPtr = std::shared_ptr<const Transfer>;

    Http();
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    TransferPtr Start(Request request);
    void Step();
    int Active() const { return static_cast<int>(live_.size()); }

    // https anywhere; http only to 127.0.0.1, [::1] or localhost.
    static bool Allowed(std::string_view url);

private:
    struct Live;
    void Finish(Live& live, int curlCode);

    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Live>> live_;
};

}  // namespace Tavrel::Platform
