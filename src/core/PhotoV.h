#pragma once

#include "core/RecordView.h"

namespace Tavrel::Core {

// A photo of a day or a completion (kind "photo"); the picture is the file id + ".jpg".
class PhotoV : public RecordView {
public:
    using RecordView::RecordView;

    TAVREL_FIELD(TakenAt, LongField{"takenAt"})
    TAVREL_FIELD(DayKey, TextField{"day"})
    TAVREL_FIELD(W, IntField{"w"})  // size of the stored JPEG in pixels and bytes
    TAVREL_FIELD(H, IntField{"h"})
    TAVREL_FIELD(Bytes, IntField{"bytes"})
    TAVREL_FIELD(TaskId, TextField{"taskId"})  // empty for a photo without a task
    TAVREL_FIELD(CompletionId, TextField{"completionId"})
    TAVREL_FIELD(Key, TextField{"key"})  // the storage key on the service, once uploaded
    bool Uploaded() const { return !Key().empty(); }
    TAVREL_FIELD(Caption, TextField{"caption"})
    TAVREL_FIELD(Source, TextField{"source", "camera"})  // "camera" or "gallery"
};

}  // namespace Tavrel::Core
