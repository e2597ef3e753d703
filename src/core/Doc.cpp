#include "core/Doc.h"

#include <utility>

#include "core/Ids.h"
#include "core/J.h"
#include "core/Kinds.h"

namespace Tavrel::Core {

Doc::Doc(std::string_view kind, std::string_view id, MapPtr data)
    : Kind(kind), Id(id), Data(data ? std::move(data) : Json::NewMap()) {}

DocPtr Doc::Copy() const {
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
const Json kAbsent;

// The text J::Str reads, moved out of the map when it is stored as a string.
std::string TakeText(JsonMap& wire, std::string_view key) {
    Json v = wire.Take(key);
    return v.IsString() ? v.TakeString() : J::Text(v, false);
}

DocPtr Build(const MapPtr& wire, std::string kind, std::string id) {
    if (!Kinds::IsKnown(kind) || !Ids::IsValid(id)) return nullptr;
    // Loading builds one of these per stored record: the other fields come from one walk over the
    // entries rather than a search each, the first of a repeated key winning as a search finds it.
    const Json *updated = &kAbsent, *created = &kAbsent, *deleted = &kAbsent, *data = &kAbsent;
    for (const auto& [key, value] : *wire) {
        std::string_view k = key.View();
        if (k.size() == 9) {
            if (updated == &kAbsent && k == "updatedAt") updated = &value;
            else if (created == &kAbsent && k == "createdAt") created = &value;
        } else if (k.size() == 7) {
            if (deleted == &kAbsent && k == "deleted") deleted = &value;
        } else if (data == &kAbsent && k == "data") {
            data = &value;
        }
    }
    // Move the texts in rather than copy them.
    auto doc = std::make_shared<Doc>(std::string_view(), std::string_view(), data->IsMap() ? data->AsMap() : nullptr);
    doc->Kind = std::move(kind);
    doc->Id = std::move(id);
    doc->UpdatedAt = J::ToLong(*updated);
    doc->CreatedAt = J::ToLong(*created);
    doc->Deleted = J::ToBool(*deleted);
    return doc;
}
}  // namespace

DocPtr Doc::FromWire(const MapPtr& wire) {
    if (!wire) return nullptr;
    return Build(wire, J::Str(wire, "kind"), J::Str(wire, "id"));
}

DocPtr Doc::TakeFromWire(const MapPtr& wire) {
    if (!wire) return nullptr;
    std::string kind = TakeText(*wire, "kind");
    std::string id = TakeText(*wire, "id");
    return Build(wire, std::move(kind), std::move(id));
}

}  // namespace Tavrel::Core
