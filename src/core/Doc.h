#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Json.h"

namespace Tavrel::Core {

class Doc;
using DocPtr = std::shared_ptr<Doc>;

// The one generic stored record. The store owns the stored copies; edits go to a Copy() that is
// then stored, so nobody changes a stored record (or its indexes) behind the store's back.
class Doc {
public:
    std::string Kind;
    std::string Id;
    std::int64_t UpdatedAt = 0;  // 0 = never stored
    std::int64_t CreatedAt = 0;  // 0 = not yet known; the store fills it
    bool Deleted = false;        // a tombstone, kept so that the deletion is saved and synced
    MapPtr Data;                 // never null

    // A null data map becomes a new empty one.
    Doc(std::string_view kind, std::string_view id, MapPtr data = nullptr);

    // Same stamps and flag, data copied deeply.
    DocPtr Copy() const;

    std::string S(std::string_view key, std::string_view fallback = "") const;
    std::int32_t I(std::string_view key, std::int32_t fallback = 0) const;
    std::int64_t L(std::string_view key, std::int64_t fallback = 0) const;
    double N(std::string_view key, double fallback = 0) const;
    bool B(std::string_view key, bool fallback = false) const;
    void Set(std::string_view key, Json value);

    // {"kind", "id", "updatedAt", "createdAt", "deleted", "data"}; "data" is this document's own
    // map, not a copy, so write the wire map out before the document changes again.
    MapPtr ToWire() const;
    // Null for a null map, an unknown kind or an id that fails Ids::IsValid: a half-read record
    // never reaches the store. A "data" that is a map is taken over as it is.
    static DocPtr FromWire(const MapPtr& wire);
    // The same record, for a reader that owns the wire map and frees it next. Both read the texts
    // in place, so there is nothing left to move out; kept as the reader's name for the call.
    static DocPtr TakeFromWire(const MapPtr& wire);
};

}  // namespace Tavrel::Core
