/*
 * Keeps each account's synced records, log ids and photos in memory and answers the sync, photo
 * and avatar routes. A sync request is checked against the limits, its records are merged into the
 * account's store, and then the records changed since the client's cursor are sent back a page at
 * a time. A single counter numbers every stored change across all accounts, and the cursor is a
 * position in that numbering. The mutex guards this state for the routes as well as for the calls
 * that set up or inspect it.
 */
#include "service/SyncRoutes.h"

#include <algorithm>

#include "core/J.h"
#include "platform/Uri.h"

namespace Tavrel::Service {

using Core::J;
using Core::Json;
using Core::ListPtr;
using Core::MapPtr;

SyncRoutes::SyncRoutes(LocalService& service) : service_(service) {
    service_.On("POST", "/api/app/sync", [this](const Request& r) { return Sync(r); });
    service_.On("PUT", "/api/app/photo/", [this](const Request& r) { return PutPhotoRoute(r); });
    service_.On("GET", "/api/app/photo/", [this](const Request& r) { return GetPhotoRoute(r); });
    service_.On("PUT", "/api/app/avatar", [this](const Request& r) { return Avatar(r); });
}

void SyncRoutes::SetPage(int docs) {
    std::lock_guard lock(mutex_);
    // At least 1, because Sync takes the last record of a cut page as the next cursor, and an
    // empty page would have none.
    page_ = std::max(1, docs);
}

void SyncRoutes::Refuse(const std::string& kind) {
    std::lock_guard lock(mutex_);
    // Kinds add up over calls, and Sync tests each record against the whole set.
    refused_.insert(kind);
}

std::map<std::string, std::string> SyncRoutes::Docs(const std::string& email) const {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> out;
    // Looks the account up with find, so asking about an unknown e-mail returns an empty map
    // without creating a store for it.
    if (auto it = data_.find(email); it != data_.end())
        for (auto& [key, stored] : it->second.Docs) out[key] = stored.Wire;
    return out;
}

std::vector<std::string> SyncRoutes::Logs(const std::string& email) const {
    std::lock_guard lock(mutex_);
    auto it = data_.find(email);
    return it == data_.end() ? std::vector<std::string>() : it->second.Logs;
}

int SyncRoutes::Oversized() const {
    std::lock_guard lock(mutex_);
    return oversized_;
}

std::map<std::string, SyncRoutes::Photo> SyncRoutes::Photos() const {
    std::lock_guard lock(mutex_);
    return photos_;
}

void SyncRoutes::PutPhoto(const std::string& id, std::string bytes) {
    std::lock_guard lock(mutex_);
    // Replaces any photo with the same id and leaves the width and height empty, as no headers
    // came with it.
    photos_[id] = {std::move(bytes), "image/jpeg", "", ""};
}

Reply SyncRoutes::Sync(const Request& request) {
    Reply refusal;
    Account* account = service_.ApprovedBearer(request, refusal);
    if (!account) return refusal;
    MapPtr body = Json::ParseObject(request.Body);
    if (!body) return LocalService::Error(400, "bad_json");
    ListPtr docs = J::ListOrNew(body, "docs");
    ListPtr logs = J::ListOrNew(body, "logs");

    std::lock_guard lock(mutex_);
    std::size_t bytes = 0;
    // Sums the items as Json::Write renders them, so spacing in the request and the fields around
    // the two lists do not count.
    for (auto* list : {&docs, &logs})
        for (const Json& item : **list) bytes += Json::Write(item).size();
    // A record sent alone without logs may pass the byte limit, since it cannot be split further:
    // one of 2000000 bytes is taken, but two adding up to that are refused.
    bool aloneAndLarge = docs->size() == 1 && logs->empty();
    // Tested before anything is stored, so a refused request changes only the oversized count.
    if (docs->size() > MaxDocs || logs->size() > MaxLogs || (bytes > MaxBodyBytes && !aloneAndLarge)) {
        ++oversized_;
        return LocalService::Error(413, "too_large");
    }

    Data& data = data_[account->Email];
    auto accepted = Json::NewList();
    auto stale = Json::NewList();
    auto rejected = Json::NewList();
    for (const Json& item : *docs) {
        if (!item.IsMap()) continue;
        const MapPtr& wire = item.AsMap();
        std::string kind = J::Str(wire, "kind"), id = J::Str(wire, "id");
        std::int64_t at = J::Long(wire, "updatedAt");
        MapPtr named = Json::NewMap();
        named->Set("kind", kind);
        named->Set("id", id);
        // A refused kind is answered with its kind and id only, and never reaches the store.
        if (refused_.count(kind)) {
            rejected->push_back(named);
            continue;
        }
        std::string key = kind + "/" + id;
        std::string text = Json::Write(wire);
        auto it = data.Docs.find(key);
        // Last writer wins; of two different copies with the same stamp the stored one stays.
        if (it != data.Docs.end() &&
            (it->second.UpdatedAt > at || (it->second.UpdatedAt == at && it->second.Wire != text))) {
            // The client gets the stored copy back and can replace its own with it. With 200
            // stored, a record stamped 100 lands here, and so does a different text stamped 200.
            stale->push_back(Json::Parse(it->second.Wire));
            continue;
        }
        // An identical copy is accepted but keeps its number, so repeating a request does not make
        // the record look changed to other clients. A new text gets the next number and is
        // reported once, at its latest place.
        if (it == data.Docs.end() || it->second.Wire != text) data.Docs[key] = {text, at, ++seq_};
        named->Set("updatedAt", at);
        accepted->push_back(named);
    }
    for (const Json& item : *logs) {
        std::string id = item.IsMap() ? J::Str(item.AsMap(), "id") : std::string();
        data.Logs.push_back(id);
        data.LogIds.insert(id);
    }

    std::int64_t cursor = J::Long(body, "cursor");
    std::vector<const Stored*> changed;
    for (auto& [key, stored] : data.Docs)
        if (stored.Seq > cursor) changed.push_back(&stored);
    // The map runs in key order, but a page has to hold the lowest numbers; otherwise the cursor
    // would move past records not yet sent.
    std::sort(changed.begin(), changed.end(), [](auto* a, auto* b) { return a->Seq < b->Seq; });
    bool more = changed.size() > static_cast<std::size_t>(page_);
    if (more) changed.resize(static_cast<std::size_t>(page_));
    auto out = Json::NewList();
    for (auto* stored : changed) out->push_back(Json::Parse(stored->Wire));
    // With records 3, 5 and 8 after the cursor and a page of 2, the reply holds 3 and 5, the
    // cursor 5 and "more" true, and the next request brings 8. On the last page the cursor jumps
    // to the newest number overall, and max keeps it from moving back.
    std::int64_t next = more ? changed.back()->Seq : std::max(cursor, seq_);

    MapPtr reply = Json::NewMap();
    reply->Set("ok", true);
    reply->Set("accepted", accepted);
    reply->Set("stale", stale);
    reply->Set("rejected", rejected);
    reply->Set("docs", out);
    reply->Set("cursor", next);
    reply->Set("more", more);
    return LocalService::JsonReply(200, reply);
}

// Takes what follows the last slash, so "/api/app/photo/abc" gives "abc".
std::string SyncRoutes::PhotoId(const Request& request) {
    return Platform::Uri::Unescape(request.Path.substr(request.Path.rfind('/') + 1));
}

Reply SyncRoutes::PutPhotoRoute(const Request& request) {
    Reply refusal;
    if (!service_.ApprovedBearer(request, refusal)) return refusal;
    std::string id = PhotoId(request);
    std::lock_guard lock(mutex_);
    // An upload under an existing id replaces the photo together with its type and sizes; the
    // sizes stay text, as the headers carried them.
    photos_[id] = {request.Body, request.Header("content-type"), request.Header("x-photo-width"),
                   request.Header("x-photo-height")};
    MapPtr reply = Json::NewMap();
    reply->Set("ok", true);
    reply->Set("key", "photos/" + id + ".jpg");
    return LocalService::JsonReply(200, reply);
}

Reply SyncRoutes::GetPhotoRoute(const Request& request) {
    Reply refusal;
    if (!service_.ApprovedBearer(request, refusal)) return refusal;
    std::lock_guard lock(mutex_);
    auto it = photos_.find(PhotoId(request));
    if (it == photos_.end()) return LocalService::Error(404, "not_found");
    Reply r;
    r.Body = it->second.Bytes;
    r.Type = "image/jpeg";
    return r;
}

Reply SyncRoutes::Avatar(const Request& request) {
    Reply refusal;
    Account* account = service_.ApprovedBearer(request, refusal);
    if (!account) return refusal;
    // Only the presence of a body is checked. The bytes are not kept, and the profile gets an
    // address built from the account's e-mail.
    if (request.Body.empty()) return LocalService::Error(400, "empty");
    // The uploaded picture takes the place of a chosen preset.
    account->Profile->Set("avatar", "upload");
    account->Profile->Set("avatarUrl", "https://tavrel.example/avatars/" + account->Email + ".jpg");
    MapPtr reply = Json::NewMap();
    reply->Set("ok", true);
    reply->Set("profile", Json::Clone(account->Profile));
    return LocalService::JsonReply(200, reply);
}

}  // namespace Tavrel::Service
