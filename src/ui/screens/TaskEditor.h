#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Doc.h"
#include "core/Reminder.h"
#include "core/TaskV.h"
#include "ui/View.h"

namespace Tavrel::UI {

// The one screen on which a task is created or changed. It edits a private copy of the record and
// stores it only from its save buttons (archiving saves too); deleting asks first, and leaving by
// the back arrow or key throws the copy away. Data changes elsewhere never rebuild it, so the copy
// and the scroll position survive.
class TaskEditor : public View {
public:
    // Without a task the editor creates a new one.
    explicit TaskEditor(std::optional<Core::TaskV> existing);

    bool RedrawOnChange() const override { return false; }
    void Build(Platform::Object* body) override;

    // The day-of-month grid, drawn into parent.
    void MonthDays(Platform::Object* parent);
    // Sorts the reminders by time of day, writes them to the copy and redraws.
    void Commit(std::vector<Core::Reminder> reminders);
    // Validates, stores and closes; a refusal shows a toast and keeps the editor open.
    void Save();

    // The display text of a reminder or alarm sound id.
    static std::string SoundName(std::string_view sound);

private:
    void Card1(Platform::Object* col);
    void Card2(Platform::Object* col);
    void Card3(Platform::Object* col);
    void Reminders(Platform::Object* col);
    void Card5(Platform::Object* col);
    void Card6(Platform::Object* col);
    // Save's work; false when it was refused and the editor stays open.
    bool Store();
    void SetType(std::string_view type);
    void SetKind(std::string_view kind);
    void DateField(Platform::Object* parent, std::string_view label, std::string_view shown, std::string_view icon,
                   std::int32_t day, bool allowNone, bool calendar, std::function<void(std::int32_t)> onPick);

    bool isNew_;
    Core::DocPtr draft_;
    Core::TaskV t_;
};

}  // namespace Tavrel::UI
