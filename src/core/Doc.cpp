/*
 * Turns a stored record into a wire map and back, and reads its data map through the tolerant J
 * getters. FromWire gathers the six entries, refuses a bad kind or id, and only then builds a
 * record, which shares the wire's data map. ToWire shares that map in the other direction, so Copy
 * is the one path here that separates two records' data.
 */
#include "core/Doc.h"

#include <string>
#include <utility>

#include "core/Ids.h"
#include "core/J.h"
#include "core/Kinds.h"

namespace Tavrel::Core {

Doc::Doc(std::string_view kind, std::string_view id, MapPtr data)
    : Kind(kind), Id(id), Data(data ? std::move(data) : Json::NewMap()) {}

DocPtr Doc::Copy() const {
    // The constructor takes only kind, id and data, so the stamps and the flag are carried over by
    // hand below; a new member of Doc needs its own line there.
    auto copy = std::make_shared<Doc>(Kind, Id, Json::Clone(Json(Data)).AsMap());
    copy->UpdatedAt = UpdatedAt;
    copy->CreatedAt = CreatedAt;
    copy->Deleted = Deleted;
    return copy;
}

std::string Doc::S(std::string_view key, std::string_view fallback) const { return J::Str(Data, key, fallback); }
std::int32_t Doc::I(std::string_view key, std::int32_t fallback) const { return J::Int(Data, key, fallback); }
std::int64_t Doc::L(std::string_view key, std::int64_t fallback) const { return J::Long(Data, key, fallback); }
double Doc::N(std::string_view key, double fallback) const { return J::Num(Data, key, fallback); }
bool Doc::B(std::string_view key, bool fallback) const { return J::Bool(Data, key, fallback); }

// Writes straight into the shared map and leaves UpdatedAt as it was.
void Doc::Set(std::string_view key, Json value) { Data->Set(key, std::move(value)); }

MapPtr Doc::ToWire() const {
    auto wire = Json::NewMap(6);
    wire->Set("kind", Kind);
    wire->Set("id", Id);
    wire->Set("updatedAt", UpdatedAt);
    wire->Set("createdAt", CreatedAt);
    wire->Set("deleted", Deleted);
    wire->Set("data", Data);
    return wire;
}

namespace {
// Its address means "not seen yet", which differs from a stored null: with {"id": null, "id": "a"}
// the first entry wins, the id reads as empty and the record is refused.
const Json kAbsent;

// The text J::Str reads, without a copy when it is stored as a string.
std::string_view TextIn(const Json& v, std::string& scratch) {
    if (v.IsString()) return v.AsString();
    if (v.IsNull()) return {};
    scratch = J::Text(v, false);
    return scratch;
}
}  // namespace

// Loading builds one of these per stored record: every field comes from one walk over the entries
// rather than a search each, the first of a repeated key winning as a search finds it.
DocPtr Doc::FromWire(const MapPtr& wire) {
    if (!wire) return nullptr;
    const Json *kind = &kAbsent, *id = &kAbsent, *updated = &kAbsent, *created = &kAbsent, *deleted = &kAbsent,
               *data = &kAbsent;
    for (const auto& [key, value] : *wire) {
        std::string_view k = key.View();
        // Switching on the length first means a key is compared with two names at most.
        switch (k.size()) {
            case 2:
                if (id == &kAbsent && k == "id") id = &value;
                break;
            case 4:
                if (kind == &kAbsent && k == "kind") kind = &value;
                else if (data == &kAbsent && k == "data") data = &value;
                break;
            case 7:
                if (deleted == &kAbsent && k == "deleted") deleted = &value;
                break;
            case 9:
                if (updated == &kAbsent && k == "updatedAt") updated = &value;
                else if (created == &kAbsent && k == "createdAt") created = &value;
                break;
            default: break;
        }
    }
    // Two buffers, because both views are in use at once and a shared one would be overwritten by
    // the second read.
    std::string kindScratch, idScratch;
    std::string_view kindText = TextIn(*kind, kindScratch), idText = TextIn(*id, idScratch);
    if (!Kinds::IsKnown(kindText) || !Ids::IsValid(idText)) return nullptr;
    // Anything but a map is passed as null, which the constructor turns into an empty map.
    auto doc = std::make_shared<Doc>(kindText, idText, data->IsMap() ? data->AsMap() : nullptr);
    // An absent stamp or flag is read as null and takes the J fallback, so it does not refuse the
    // record.
    doc->UpdatedAt = J::ToLong(*updated);
    doc->CreatedAt = J::ToLong(*created);
    doc->Deleted = J::ToBool(*deleted);
    return doc;
}

DocPtr Doc::TakeFromWire(const MapPtr& wire) { return FromWire(wire); }

}  // namespace Tavrel::Core
