// The sync routine: rounds of unsynced documents and outbox entries within the request limits,
// and the replies taken back through the store's merge rules.
#include <string>
#include <unordered_set>
#include <vector>

#include "app/Sync.h"
#include "app/SyncDevice.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/Ids.h"
#include "core/J.h"
#include "core/SettingsV.h"
#include "core/Store.h"
#include "loc/Loc.h"
#include "platform/Log.h"

namespace Tavrel {

using Core::DocPtr;
using Core::J;
using Core::Json;
using Core::ListPtr;
using Core::Loc;
using Core::MapPtr;

struct Sync::Batch {
    std::string Body;
    std::vector<DocPtr> Docs;  // as sent, to compare with the store after the reply
    std::unordered_set<std::string> LogIds;
    bool Full = false;  // a limit stopped the batch: another round follows
};

void Sync::SyncNow() {
    if (Busy) {
        again_ = true;
        return;
    }
    if (!db_ || !store_ || Status != State::Approved || Token().empty()) return;
    Run(SyncRoutine());
}

int Sync::Waiting() const {
    if (!db_ || !store_) return 0;
    return static_cast<int>(db_->Unsynced.size() + store_->Outbox.size());
}

void Sync::WithholdSettings() {
    // Until this device has received the account's data once, a settings record from an
    // unfinished first-run wizard would overwrite the account's own settings.
    if (store_->Cursor != 0) return;
    DocPtr settings = db_->Get("settings", Core::Ids::SettingsId);
    if (settings && !Core::SettingsV(settings).Onboarded())
        db_->Unsynced.erase(Core::Db::Key("settings", Core::Ids::SettingsId));
}

Sync::Batch Sync::NextBatch() {
    Batch batch;
    auto docs = Json::NewList();
    auto logs = Json::NewList();
    std::size_t total = 0;
    const std::size_t limit = MaxBodyBytes;

    std::vector<std::string> keys(db_->Unsynced.begin(), db_->Unsynced.end());
    for (const std::string& key : keys) {
        std::size_t slash = key.find('/');
        DocPtr doc = slash == std::string::npos ? nullptr : db_->Get(key.substr(0, slash), key.substr(slash + 1));
        if (!doc) {
            db_->Unsynced.erase(key);
            continue;
        }
        MapPtr wire = doc->ToWire();
        std::size_t size = Json::Write(wire).size();
        // The first document goes in whatever its size, so that none can block the ones after it.
        if (batch.Docs.size() >= static_cast<std::size_t>(MaxDocs) || (!batch.Docs.empty() && total + size > limit)) {
            batch.Full = true;
            break;
        }
        docs->push_back(wire);
        batch.Docs.push_back(doc);
        total += size;
    }

    std::vector<std::string> dropped;
    for (const Core::LogEntry& entry : store_->Outbox) {
        MapPtr json = entry.ToJson();
        std::size_t size = Json::Write(json).size();
        if (size > limit) {
            // No request may carry it, and left in place it would hold back everything behind it.
            Platform::Log::Warning("[Tavrel] sync: log entry " + entry.Id + " (" + entry.Type + ", " +
                                   std::to_string(size) + " bytes) exceeds the request limit; dropped");
            dropped.push_back(entry.Id);
            continue;
        }
        if (batch.LogIds.size() >= static_cast<std::size_t>(MaxLogs) || total + size > limit) {
            batch.Full = true;
            break;
        }
        logs->push_back(json);
        batch.LogIds.insert(entry.Id);
        total += size;
    }
    if (!dropped.empty()) store_->Acknowledge(std::span<const std::string>(dropped));

    MapPtr body = Json::NewMap(4);
    body->Set("cursor", store_->Cursor);
    body->Set("docs", docs);
    body->Set("logs", logs);
    MapPtr device = Json::NewMap(2);
    device->Set("appVersion", AppVersion);
    device->Set("model", device_.Model());
    body->Set("device", device);
    // Written out now: a wire map holds the document's own data, which may change before the
    // request goes.
    batch.Body = Json::Write(body);
    return batch;
}

void Sync::TakeReply(const Response& r, const Batch& batch) {
    auto each = [&](std::string_view key, auto&& take) {
        ListPtr list = J::List(r.Json, key);
        if (!list) return;
        for (const Json& item : *list)
            if (item.IsMap()) take(item.AsMap());
    };
    each("accepted", [&](const MapPtr& m) {
        db_->MarkSynced(J::Str(m, "kind"), J::Str(m, "id"), J::Long(m, "updatedAt"));
    });
    ApplyAll(J::List(r.Json, "stale"));
    each("rejected", [&](const MapPtr& m) { db_->Unsynced.erase(Core::Db::Key(J::Str(m, "kind"), J::Str(m, "id"))); });
    for (const DocPtr& sent : batch.Docs) {
        DocPtr now = db_->Get(sent->Kind, sent->Id);
        if (now && now->UpdatedAt == sent->UpdatedAt && WasStale(r.Json, *sent))
            db_->Unsynced.erase(Core::Db::Key(sent->Kind, sent->Id));
    }
    store_->Acknowledge(batch.LogIds);
    ApplyAll(J::List(r.Json, "docs"));
    store_->Cursor = std::max(store_->Cursor, J::Long(r.Json, "cursor"));
    store_->MarkMetaDirty();
}

void Sync::ApplyAll(const ListPtr& list) {
    if (!list || !db_) return;
    for (const Json& item : *list) {
        if (!item.IsMap()) continue;
        if (DocPtr doc = Core::Doc::FromWire(item.AsMap())) db_->ApplyRemote(doc);
    }
}

bool Sync::WasStale(const MapPtr& reply, const Core::Doc& d) {
    ListPtr stale = J::List(reply, "stale");
    if (!stale) return false;
    for (const Json& item : *stale)
        if (item.IsMap() && J::Str(item.AsMap(), "kind") == d.Kind && J::Str(item.AsMap(), "id") == d.Id) return true;
    return false;
}

Platform::Routine Sync::SyncRoutine() {
    Busy = true;
    Raise();
    int rounds = 0;
    bool failed = false;
    while (true) {
        again_ = false;
        ++rounds;
        std::string token = Token();
        if (token.empty()) {  // signed out since the last round
            failed = true;
            break;
        }
        WithholdSettings();
        Batch batch = NextBatch();
        Platform::Http::Request request = JsonRequest("POST", "/api/app/sync", nullptr);
        request.Body = std::move(batch.Body);
        request.HasBody = true;
        request.Headers.emplace_back("Content-Type", "application/json");
        auto transfer = Begin(std::move(request), token);
        const Platform::Http::Transfer* state = transfer.get();
        auto wait = Platform::Routine::Until([state] { return state->Done; });
        co_await wait;
        Response r = Read(*transfer);
        if (!r.Ok) {
            failed = true;
            if (!HandleAuthFailure(r))
                LastError = Loc::T(r.Code == 0 ? "acc.offline" : r.Code == 503 ? "acc.notReady" : "acc.serverDown");
            break;
        }
        TakeReply(r, batch);
        if (J::Bool(r.Json, "more") || batch.Full) again_ = true;
        if (!again_ || rounds >= MaxRounds) break;
    }

    if (!failed) {
        downloadFailed_.clear();
        std::vector<DocPtr> photos = PhotosToUpload();
        for (const DocPtr& photo : photos) {
            std::string path = PhotoPath(photo->Id);
            std::string bytes;
            if (!ReadPhoto(path, bytes)) continue;
            auto upload = Begin(PhotoUpload(photo, std::move(bytes)), Token());
            const Platform::Http::Transfer* sent = upload.get();
            auto uploaded = Platform::Routine::Until([sent] { return sent->Done; });
            co_await uploaded;
            if (!TakeUpload(*upload, photo)) break;  // the rest wait for the next sync
        }
        LastError.clear();
        LastSyncAt = clock_->NowMs();
        device_.SetPref("tav.lastSync", std::to_string(LastSyncAt));
    }
    Busy = false;
    Raise();
    // A routine that stopped at its round limit goes on in a new one.
    if (again_ && !failed) SyncNow();
}

}  // namespace Tavrel
