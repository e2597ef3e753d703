#pragma once

#include <map>
#include <mutex>
#include <string>

#include "service/LocalService.h"

namespace Tavrel::Service {

// The live focus count of the stand-in, plugged into a LocalService: "/api/app/focus/live"
// answers GET with {"now": people focusing}, and POST {"state": "start", ..., "room"} or
// {"state": "end"} starts or ends the caller's session (one per bearer token; callers without one
// share a session), a start answering with {"room": {"count"}} of its room.
class LiveRoutes {
public:
    explicit LiveRoutes(LocalService& service);

private:
    Reply Live(const Request& request);

    std::mutex mutex_;
    std::map<std::string, std::string> sessions_;  // caller -> room ("" for none)
};

}  // namespace Tavrel::Service
