/*
 * Lays typed accessors over the settings document's map, each tying a key to its default and, for
 * some numbers, to bounds. The two lists at the end come as Nudge and QuietRule views of their
 * elements. The week's first day is the exception: its getter is written out because it folds the
 * stored number instead of relying on bounds.
 */
#pragma once

#include <cstdint>

#include "core/Nudge.h"
#include "core/QuietRule.h"
#include "core/RecordView.h"

namespace Tavrel::Core {

// The one settings record (kind and id "settings"). An empty record reads every default.
class SettingsV : public RecordView {
    // Shared by the getter and the setter below, so both use one key and one default. It carries
    // no bounds, because WeekStart does the wrapping; a missing value gives 6, which is Saturday.
    static constexpr IntField WeekStartField{"weekStart", 6};

public:
    using RecordView::RecordView;

    TAVREL_FIELD(Name, TextField{"name"})
    TAVREL_FIELD(Lang, ChoiceField{"lang", "fa", "en", "ja"})
    TAVREL_FIELD(DayStart, IntField{"dayStart", 4, 0, 8})  // hour the logical day begins
    // First day of the week, 0 = Sunday; any stored number reads wrapped into 0..6.
    std::int32_t WeekStart() const {
        // The remainder keeps the sign of the stored number, so negatives need the extra 7: 9
        // gives 2, -1 gives -1 and then 6, and -7 gives 0 and stays there.
        std::int32_t w = WeekStartField.Get(Data()) % 7;
        return w < 0 ? w + 7 : w;
    }
    // No wrapping happens here, only on reading: a stored 8 reads as 1. Code that reads the key
    // without WeekStart has to fold the number itself.
    TAVREL_SETTER(WeekStart, Data(), WeekStartField)
    TAVREL_FIELD(Theme, ChoiceField{"theme", "light", "dark", "auto"})
    TAVREL_FIELD(Tz, TextField{"tz"})
    TAVREL_FIELD(Character, BoolField{"character", true})
    TAVREL_FIELD(Voice, BoolField{"voice", true})
    TAVREL_FIELD(VoiceVolume, NumField{"voiceVolume", 0.9, 0, 1})
    TAVREL_FIELD(Sfx, BoolField{"sfx", true})
    TAVREL_FIELD(Haptics, BoolField{"haptics", true})
    TAVREL_FIELD(Discreet, BoolField{"discreet", true})
    TAVREL_FIELD(DefaultSound, TextField{"defaultSound", "tav_chime"})
    TAVREL_FIELD(BriefingEnabled, BoolField{"briefing", true})
    TAVREL_FIELD(BriefingTime, TextField{"briefingTime", "08:00"})
    TAVREL_FIELD(ReviewEnabled, BoolField{"review", true})
    TAVREL_FIELD(ReviewTime, TextField{"reviewTime", "21:30"})
    TAVREL_FIELD(VessaStart, LongField{"vessaStart"})
    TAVREL_FIELD(VessaEnabled, BoolField{"vessaEnabled", true})
    TAVREL_FIELD(VessaGoal, IntField{"vessaGoal", 90, 1})
    TAVREL_FIELD(VessaOnHome, BoolField{"vessaOnHome", true})
    TAVREL_FIELD(GoodDayPercent, IntField{"goodDayPercent", 70, 10, 100})
    TAVREL_FIELD(Freezes, BoolField{"freezes", true})
    TAVREL_FIELD(StartedAt, LongField{"startedAt"})
    TAVREL_FIELD(Onboarded, BoolField{"onboarded"})
    TAVREL_FIELD(CelebrateAllDone, BoolField{"celebrateAllDone", true})
    TAVREL_FIELD(QuitsMigrated, BoolField{"quitsMigrated"})
    TAVREL_FIELD(CityName, TextField{"cityName"})
    TAVREL_FIELD(CityTheme, TextField{"cityTheme", "day"})
    TAVREL_FIELD(FocusStrict, BoolField{"focusStrict", true})
    TAVREL_FIELD(FocusMinutes, IntField{"focusMinutes", 25, 10, 180})
    TAVREL_FIELD(TodayByPart, BoolField{"todayByPart", true})
    TAVREL_FIELD(Nudges, ViewsField<Nudge>{"nudges"})
    TAVREL_FIELD(Quiet, ViewsField<QuietRule>{"quiet"})
};

}  // namespace Tavrel::Core
