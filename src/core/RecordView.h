#pragma once

#include <string>
#include <utility>

#include "core/Doc.h"
#include "core/Field.h"

namespace Tavrel::Core {

// Base of the typed record views: a short-lived wrapper over one document (never null) that
// reads and writes its data in place. It marks nothing changed; callers edit a copy and store it
// with the Db.
class RecordView {
public:
    DocPtr D;

    explicit RecordView(DocPtr d) : D(std::move(d)) {}

    const std::string& Id() const { return D->Id; }
    const MapPtr& Data() const { return D->Data; }
};

}  // namespace Tavrel::Core
