/*
 * Keeps one room name per authorization header and derives both live counts from that map. The
 * handler captures this object, so it must outlive the requests the service may still route here.
 */
#include "service/LiveRoutes.h"

#include "core/J.h"

namespace Tavrel::Service {

using Core::J;
using Core::Json;
using Core::MapPtr;

LiveRoutes::LiveRoutes(LocalService& service) {
    for (const char* method : {"GET", "POST"})
        service.On(method, "/api/app/focus/live", [this](const Request& r) { return Live(r); });
}

Reply LiveRoutes::Live(const Request& request) {
    std::lock_guard lock(mutex_);
    MapPtr reply = Json::NewMap();
    reply->Set("ok", true);
    if (request.Method == "GET") {
        reply->Set("now", static_cast<std::int64_t>(sessions_.size()));
        return LocalService::JsonReply(200, reply);
    }
    MapPtr body = Json::ParseObject(request.Body);
    if (!body) return LocalService::Error(400, "bad_json");
    std::string caller = request.Header("authorization");
    std::string state = J::Str(body, "state");
    if (state == "start") {
        std::string room = J::Str(body, "room");
        // A second start by the same caller overwrites the room, so it moves the session instead
        // of adding one.
        sessions_[caller] = room;
        std::int64_t count = 0;
        // The caller is already stored and counts itself: two others in "a" give 3. Without a room
        // the count stays 0.
        for (auto& [who, in] : sessions_) count += !room.empty() && in == room;
        MapPtr inRoom = Json::NewMap();
        inRoom->Set("count", count);
        reply->Set("room", inRoom);
    } else if (state == "end") {
        sessions_.erase(caller);
    } else {
        return LocalService::Error(400, "bad_state");
    }
    return LocalService::JsonReply(200, reply);
}

}  // namespace Tavrel::Service
