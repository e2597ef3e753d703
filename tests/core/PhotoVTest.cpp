/*
 * Covers the photo view, which reads its fields from a record and falls back to a default where a
 * key is absent. The setters are then run on an empty record and the written text is compared,
 * which pins key names, value types and order together.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/PhotoV.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(PhotoV, ReadsDefaults) {
    auto S = [](auto get) { return Show<PhotoV>(get); };
    // Two rows share "key", because Uploaded has no field of its own and is derived from it. An
    // absent, null or empty key means not uploaded, while "k" and even the number 5 count as
    // uploaded. Clearing the key therefore also turns Uploaded off.
    CheckReads<PhotoV>({
        {"takenAt", S(&PhotoV::TakenAt), "0", {{"1717000000123", "1717000000123"}}},
        {"day", S(&PhotoV::DayKey), R"("")", {{R"("2024-05-01")", R"("2024-05-01")"}}},
        {"w", S(&PhotoV::W), "0", {{"1080", "1080"}}},
        {"h", S(&PhotoV::H), "0", {{"1920", "1920"}}},
        {"bytes", S(&PhotoV::Bytes), "0", {{"250000", "250000"}}},
        {"taskId", S(&PhotoV::TaskId), R"("")", {{R"("t_1")", R"("t_1")"}}},
        {"completionId", S(&PhotoV::CompletionId), R"("")", {{R"("c_t_1_2024-05-01")", R"("c_t_1_2024-05-01")"}}},
        {"key", S(&PhotoV::Key), R"("")", {{R"("u/ph_1.jpg")", R"("u/ph_1.jpg")"}}},
        {"key", S(&PhotoV::Uploaded), "false", {{R"("")", "false"}, {"null", "false"}, {R"("k")", "true"}, {"5", "true"}}},
        {"caption", S(&PhotoV::Caption), R"("")", {{R"("Run")", R"("Run")"}}},
        {"source", S(&PhotoV::Source), R"("camera")", {{R"("gallery")", R"("gallery")"}}},
    });
}

TEST(PhotoV, SettersStoreTypedValues) {
    auto p = MakeFrom<PhotoV>("{}");
    p.SetTakenAt(1717000000123);
    p.SetDayKey("2024-05-01");
    // A negative width is stored as given; the setter does not check its range.
    p.SetW(-1);
    p.SetH(2);
    p.SetBytes(3);
    p.SetTaskId("t_1");
    p.SetCompletionId("c_1");
    p.SetKey("k");
    p.SetCaption("c");
    p.SetSource("gallery");
    EXPECT_EQ(Written(p.Data()),
              R"({"takenAt":1717000000123,"day":"2024-05-01","w":-1,"h":2,"bytes":3,"taskId":"t_1",)"
              R"("completionId":"c_1","key":"k","caption":"c","source":"gallery"})");
}
