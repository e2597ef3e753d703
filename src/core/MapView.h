#pragma once

#include <utility>

#include "core/Field.h"
#include "core/Json.h"

namespace Tavrel::Core {

// Base of the views over one map inside a record's data (an element of one of its lists).
class MapView {
public:
    MapPtr M;

    // Without a map the view gets a new empty one.
    explicit MapView(MapPtr m = nullptr) : M(m ? std::move(m) : Json::NewMap()) {}

    const MapPtr& Data() const { return M; }
};

}  // namespace Tavrel::Core
