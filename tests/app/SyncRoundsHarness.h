#pragma once

#include <string>
#include <vector>

#include "SyncHarness.h"
#include "core/Doc.h"
#include "core/J.h"

namespace SyncTest {

using Tavrel::Core::Doc;
using Tavrel::Core::DocPtr;
using Tavrel::Core::J;
using Tavrel::Core::LogEntry;

// The client signed in to an approved account of a stand-in that also keeps records and photos.
class RoundsHarness : public SyncHarness {
protected:
    void SetUp() override {
        SyncHarness::SetUp();
        SignIn();
    }

    // A task record stored at `at` with a title of `size` letters.
    DocPtr PutTask(const std::string& id, std::int64_t at, std::size_t size = 8) {
        auto doc = std::make_shared<Doc>("task", id);
        doc->Set("title", std::string(size, 'x'));
        db_.Put(doc, at);
        return doc;
    }
    LogEntry& AddLog(const std::string& id, std::size_t size = 0) {
        LogEntry e;
        e.Id = id;
        e.At = kNow;
        e.Type = "task.done";
        e.Day = "2024-06-01";
        e.Data = Json::NewMap();
        if (size) e.Data->Set("note", std::string(size, 'n'));
        store_->AppendLog(e);
        return store_->Outbox.back();
    }

    // One whole sync, every routine it starts included.
    void SyncAndSettle() {
        sync_->SyncNow();
        Settle();
    }

    struct Sent {
        std::size_t docs = 0, logs = 0, bytes = 0;
        std::vector<std::string> docIds, logIds;
        std::int64_t cursor = 0;
    };
    // The sync requests the stand-in received, in order, from the `from`-th on.
    std::vector<Sent> SyncRequests(std::size_t from = 0) const {
        std::vector<Sent> out;
        std::size_t n = 0;
        for (auto& r : service_.Requests()) {
            if (r.Path != "/Tavrel/api/app/sync" || n++ < from) continue;
            MapPtr body = Json::ParseObject(r.Body);
            Sent s;
            s.cursor = J::Long(body, "cursor");
            for (auto& d : *J::ListOrNew(body, "docs")) {
                ++s.docs;
                s.bytes += Json::Write(d).size();
                s.docIds.push_back(J::Str(d.AsMap(), "id"));
            }
            for (auto& l : *J::ListOrNew(body, "logs")) {
                ++s.logs;
                s.bytes += Json::Write(l).size();
                s.logIds.push_back(J::Str(l.AsMap(), "id"));
            }
            out.push_back(s);
        }
        return out;
    }
    std::size_t SyncCount() const { return SyncRequests().size(); }
};

}  // namespace SyncTest
