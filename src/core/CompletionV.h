#pragma once

#include <cstdint>

#include "core/Days.h"
#include "core/RecordView.h"

namespace Tavrel::Core {

// What happened to one task on one logical day (kind "completion", id "c_" + task + "_" + day).
class CompletionV : public RecordView {
    static constexpr TextField DayField{"day"};

public:
    using RecordView::RecordView;

    TAVREL_FIELD(TaskId, TextField{"taskId"})
    // The stored day key as a day number; Days::Invalid when it is missing or malformed.
    std::int32_t Day() const { return Days::Parse(DayKey()); }
    void SetDay(std::int32_t day) { DayField.Set(Data(), Days::Key(day)); }
    TAVREL_GETTER(DayKey, Data(), DayField)
    TAVREL_FIELD(At, LongField{"at"})
    TAVREL_FIELD(Status, TextField{"status", "done"})  // "done", "progress" or "skipped"
    // A tombstone is none of these, whatever its status says.
    bool Done() const { return !D->Deleted && StatusIs("done"); }
    bool Skipped() const { return !D->Deleted && StatusIs("skipped"); }
    bool InProgress() const { return !D->Deleted && StatusIs("progress"); }
    TAVREL_FIELD(Value, IntField{"value", 1})
    TAVREL_FIELD(Target, IntField{"target", 1})
    TAVREL_FIELD(Xp, IntField{"xp"})
    TAVREL_FIELD(Coins, IntField{"coins"})
    TAVREL_FIELD(Crit, BoolField{"crit"})
    TAVREL_FIELD(PhotoId, TextField{"photoId"})
    TAVREL_FIELD(Note, TextField{"note"})
    TAVREL_FIELD(Source, TextField{"source", "app"})  // "app", "notification" or "focus"
    TAVREL_FIELD(Mood, IntField{"mood"})
    TAVREL_FIELD(Mission, BoolField{"mission"})
    TAVREL_FIELD(Title, TextField{"title"})
};

}  // namespace Tavrel::Core
