/*
 * Holds a fixed list of suggested tasks and turns a chosen one into a stored task. Create fills a
 * new document through a TaskV over it and saves that document last, so all fields are stored
 * together. Texts are looked up by key at that moment and kept as plain text.
 */
#include "ui/screens/StarterTask.h"

#include <string>

#include "app/App.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/Reminder.h"
#include "core/TaskType.h"
#include "loc/Loc.h"
#include "rules/Engine.h"

namespace Tavrel::UI {

using Core::Loc;
using Core::TaskType;

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::array<StarterTask, 7>& StarterTask::All() {
    // Key, icon, colour, category, type, unit, minutes, count, difficulty, reminder times.
    static const std::array<StarterTask, 7> all = {{
        {"starter.duolingo", "languages", "#4CC983", "language", TaskType::Check, "", 0, 0, 1, {}},
        {"starter.language", "headphones", "#5FD0FF", "language", TaskType::Timer, "", 60, 0, 3, {}},
        {"starter.study", "graduation-cap", "#B38CFF", "study", TaskType::Timer, "", 60, 0, 3, {}},
        {"starter.read", "book-open", "#FF8A5B", "mind", TaskType::Timer, "", 20, 0, 2, {}},
        {"starter.exercise", "dumbbell", "#FF6FA6", "fitness", TaskType::Check, "", 0, 0, 3, {}},
        {"starter.water", "droplet", "#3A7BD5", "health", TaskType::Count, "starter.glasses", 0, 8, 1, {}},
        {"starter.sleep", "bed", "#6E4046", "health", TaskType::Check, "", 0, 0, 2, {}},
    }};
    return all;
}

Core::TaskV StarterTask::Create() const {
    Core::Engine& engine = App::Engine();
    Core::DocPtr doc = engine.NewDoc("task", "t");
    Core::TaskV t(doc);
    t.SetTitle(Loc::T(Key));
    t.SetIcon(Icon);
    t.SetColor(Color);
    t.SetCategory(Category);
    t.SetType(Type);
    t.SetDifficulty(Difficulty);
    t.SetStart(Core::Days::Key(App::Today()));
    // The task count is taken before the save and places the new task at the end: with four tasks
    // listed, it gets order 4.
    t.SetOrder(static_cast<double>(App::Db().Tasks(true).size()));
    // Only timer and count tasks get a target; a check task leaves it unset.
    if (Type == TaskType::Timer) t.SetTarget(Minutes);
    if (Type == TaskType::Count) {
        t.SetTarget(Count);
        t.SetUnit(Loc::T(Unit));
    }
    t.SetScheduleKindValue("daily");
    std::vector<Core::Reminder> reminders;
    for (auto time : Times) reminders.push_back(Core::Reminder::Create(time));
    t.SetReminders(reminders);
    engine.Save(doc);
    return t;
}

}  // namespace Tavrel::UI
