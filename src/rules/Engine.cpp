/*
 * Holds the shared groundwork for operations on progress: building log entries, creating, saving
 * and deleting records, and taking working copies. A change goes to the store first and is logged
 * afterwards, so a log entry describes something already written. Stored records are copied before
 * they are altered, and the caller saves the copy.
 */
#include "rules/Engine.h"

#include <string>
#include <utility>

#include "core/Days.h"
#include "core/Ids.h"
#include "core/Sink.h"
#include "rules/SeededRandom.h"

namespace Tavrel::Core {

namespace {

// The record's "title", or its "label" when it has no title at all.
std::string TitleOf(const Doc& doc) {
    // A title that is present but empty is returned as it is; the label is not tried.
    if (doc.Data->Has("title")) return doc.S("title");
    return doc.S("label");
}

}  // namespace

Engine::Engine(Core::Db& db, Core::Clock& clock, std::shared_ptr<Random> rng)
    : Db(db), Clock(clock), Rng(rng ? std::move(rng) : std::make_shared<SeededRandom>()) {}

void Engine::Log(std::string_view type, MapPtr data, std::optional<std::int32_t> day) {
    LogEntry e;
    e.Id = Ids::New("l");
    e.At = Now();
    e.Type = type;
    e.Day = Days::Key(day ? *day : Clock.Today());
    e.Data = data ? std::move(data) : Json::NewMap();
    // Without a handler the entry is simply dropped.
    if (!OnLog) return;
    try {
        OnLog(e);
    } catch (...) {
        // The log is a record of what happened; failing to keep it must not undo the action.
        Sink::Swallowed("Engine: the log callback failed for \"" + e.Type + "\"");
    }
}

MapPtr Engine::D(std::initializer_list<Json> kv) {
    MapPtr m = Json::NewMap(kv.size() / 2);
    // Testing it + 1 stops at a trailing key without a value: "id", x, "title" yields just the id.
    for (auto it = kv.begin(); it != kv.end() && it + 1 != kv.end(); it += 2)
        if (it->IsString()) m->Set(it->AsString(), *(it + 1));
    return m;
}

// The record is only built here; it reaches the store when the caller saves it.
DocPtr Engine::NewDoc(std::string_view kind, std::string_view prefix) const {
    auto doc = std::make_shared<Doc>(kind, Ids::New(prefix));
    doc->CreatedAt = Now();
    return doc;
}

void Engine::Save(const DocPtr& doc, std::string_view logType) {
    if (!doc) return;
    // Read before Put, after which the record would exist in either case. Get can return a
    // tombstone, so saving a revived record is logged as an edit.
    bool existed = Db.Get(doc->Kind, doc->Id) != nullptr;
    Db.Put(doc, Now());
    std::string type = !logType.empty() ? std::string(logType) : doc->Kind + (existed ? ".edit" : ".create");
    MapPtr data = D({"id", doc->Id});
    std::string title = TitleOf(*doc);
    if (!title.empty()) data->Set("title", Json(title));
    Log(type, data);
}

void Engine::Remove(std::string_view kind, std::string_view id) {
    DocPtr doc = Db.Get(kind, id);
    // Deleting a missing or already deleted record does nothing, so no second tombstone time or
    // log entry arises.
    if (!doc || doc->Deleted) return;
    // Taken before the delete so that the log entry can still name the record.
    std::string title = TitleOf(*doc);
    Db.Delete(kind, id, Now());
    Log(std::string(kind) + ".delete", D({"id", id, "title", title}));
}

// Works on a copy, so the stored tombstone stays deleted until the caller saves the result.
DocPtr Engine::Revive(std::string_view kind, const std::string& id) const {
    DocPtr stored = Db.Get(kind, id);
    DocPtr doc = stored ? stored->Copy() : std::make_shared<Doc>(kind, id);
    doc->Deleted = false;
    return doc;
}

DocPtr Engine::LatestCopy(const DocPtr& held) const {
    DocPtr stored = Db.Get(held->Kind, held->Id);
    // Copies in both cases, so changes touch neither the stored record nor the one the caller
    // holds.
    return (stored ? stored : held)->Copy();
}

bool Engine::IsLive(std::string_view kind, const std::string& id) const {
    DocPtr doc = Db.Get(kind, id);
    return doc && !doc->Deleted;
}

void Engine::Append(Reactions& to, Reactions&& from) const {
    // The reactions are moved behind those already there, which keeps the order of display; from
    // is left with moved-out elements.
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace Tavrel::Core
