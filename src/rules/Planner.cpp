/*
 * Builds the notification plan in one run and applies quiet hours to it. A Builder reads the clock
 * and settings once, then adds entries day by day from the due tasks, followed by alarms, streak
 * milestones, goals, the timer and the refresh reminder. Only when all are collected does Settle
 * drop or delay them, after which they are sorted by their final time and cut to the cap. The
 * public quiet-hour functions run the same Window and Settle code on a single entry or instant.
 */
#include "rules/Planner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <utility>

#include "core/AlarmV.h"
#include "core/CompletionV.h"
#include "core/Days.h"
#include "core/GoalV.h"
#include "core/J.h"
#include "core/Kinds.h"
#include "core/SettingsV.h"
#include "core/TaskV.h"
#include "rules/Goals.h"
#include "rules/PlanKinds.h"
#include "rules/Quits.h"
#include "rules/Schedule.h"
#include "rules/Vessa.h"

namespace Tavrel::Core {

namespace {

using Candidates = std::vector<std::pair<std::string, std::string>>;

void AppendInt(std::string& out, std::int64_t v) {
    // The longest 64-bit value, with its sign, takes 20 characters, so the conversion always fits.
    // It writes no terminator; the end pointer gives the length.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

std::string IntText(std::int64_t v) {
    std::string s;
    AppendInt(s, v);
    return s;
}

bool Holds(const std::vector<std::int32_t>& days, std::int32_t dow) {
    return std::find(days.begin(), days.end(), dow) != days.end();
}

// A quiet rule read once: a build asks every rule about every entry, often more than once.
struct Window {
    bool Enabled, AllowAlarms, Delay;
    std::int32_t From, To;
    std::vector<std::int32_t> Weekdays;

    explicit Window(const QuietRule& r)
        : Enabled(r.Enabled()), AllowAlarms(r.AllowAlarms()), Delay(r.Mode() == "delay"),
          From(Days::ParseTime(r.From())), To(Days::ParseTime(r.To())), Weekdays(r.DaysOfWeek()) {}

    // A rule without weekdays applies every day.
    bool Applies(std::int32_t day) const { return Weekdays.empty() || Holds(Weekdays, Days::DayOfWeek(day)); }

    // Looks at times and weekdays only; whether the rule is enabled or lets alarms through is for
    // Settle to ask.
    bool Contains(std::int64_t at, const Clock& clock, std::int64_t& windowEnd) const {
        windowEnd = 0;
        // An unreadable time is negative, and equal times make an empty window, not a full day.
        if (From < 0 || To < 0 || From == To) return false;
        std::int32_t c = clock.CalendarDay(at);
        // Beyond the day numbers there is no weekday to ask about, nor a next day to end on.
        if (!Days::IsValid(c) || c == std::numeric_limits<std::int32_t>::max()) return false;
        std::int32_t m = clock.MinuteOfDay(at);
        // The start is inside and the end is outside, so an entry moved to the end has left this
        // window.
        if (From < To) {
            if (m < From || m >= To || !Applies(c)) return false;
            windowEnd = clock.UtcOf(c, To);
            return true;
        }
        // Overnight: the window began this evening, or the evening before.
        if (m >= From && Applies(c)) {
            // For 22:00 to 07:00 (1320 to 420), Monday 23:00 asks about Monday and ends on Tuesday
            // at 07:00.
            windowEnd = clock.UtcOf(c + 1, To);
            return true;
        }
        // Tuesday 06:00 belongs to the window of Monday evening, so Monday's weekday is asked, and
        // it ends the same morning.
        if (m < To && Days::IsValid(c - 1) && Applies(c - 1)) {
            windowEnd = clock.UtcOf(c, To);
            return true;
        }
        return false;
    }
};

std::vector<Window> Windows(const std::vector<QuietRule>& rules) {
    std::vector<Window> windows;
    windows.reserve(rules.size());
    for (const QuietRule& r : rules) windows.emplace_back(r);
    return windows;
}

// The first window that matches decides: it moves the entry or drops it, and later rules are not
// asked. The entry's time is changed in place, even if a later step then drops it.
bool Settle(PlanEntry& e, const std::vector<Window>& windows, const Clock& clock, std::int32_t depth) {
    if (depth > 3) return false;
    for (const Window& w : windows) {
        if (!w.Enabled || (e.AlarmStyle && w.AllowAlarms)) continue;
        std::int64_t end = 0;
        if (!w.Contains(e.At, clock, end)) continue;
        // The end must lie ahead, or the move would make no progress.
        if ((w.Delay || e.MustDeliver) && end > e.At) {
            e.At = end;
            // Starts again from the first rule, since the new time may fall in a window already
            // passed over: with 07:00 to 08:00 listed before 22:00 to 07:00, an entry at 23:00
            // goes to 07:00 and then to 08:00.
            return Settle(e, windows, clock, depth + 1);
        }
        return false;
    }
    return true;
}

// One build: the store and clock it reads, the entries in creation order and the rotation
// counter that task bodies and nudges share across all planned days.
class Builder {
public:
    Builder(Db& db, const Clock& clock, const Planner::TextLookup& t)
        : db_(db), clock_(clock), t_(t), settings_(db.Settings()), now_(clock.NowMs()), today_(clock.Today()) {}

    // The sources run in a fixed order, which settles both the rotation counter and the order of
    // entries due at the same instant.
    Plan Run(std::int64_t timerEndAt, std::string_view timerTitle) {
        Plan plan;
        plan.BuiltAt = now_;
        plan.Lang = settings_.Lang();
        // With today as day 100, days 100 to 120 are planned and this is the start of day 121.
        plan.Until = clock_.StartOf(today_ + Planner::HorizonDays);
        until_ = plan.Until;
        // Set before any source runs, because most of them fall back to it or use it directly, as
        // the streak milestones use until_.
        sound_ = Planner::Pick(settings_.DefaultSound(), "tav_chime");

        DoneKeys(plan);
        for (std::int32_t i = 0; i < Planner::HorizonDays; ++i) Day(today_ + i);
        Alarms();
        Milestones();
        Goals();
        Timer(timerEndAt, timerTitle);
        Refresh();

        // Quiet hours come before the sort and the cap, as a delay changes an entry's place and a
        // dropped entry should not use up room.
        std::vector<Window> windows = Windows(settings_.Quiet());
        std::vector<std::uint32_t> kept;
        kept.reserve(entries_.size());
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (Settle(entries_[i], windows, clock_, 0)) kept.push_back(static_cast<std::uint32_t>(i));
        // Stable, so entries due at the same instant keep their creation order from build to
        // build. The order is settled on indices, and only the entries within the cap are moved.
        std::stable_sort(kept.begin(), kept.end(),
                         [this](std::uint32_t a, std::uint32_t b) { return entries_[a].At < entries_[b].At; });
        // The list is in time order here, so the latest entries are the ones cut.
        if (kept.size() > Planner::MaxEntries) kept.resize(Planner::MaxEntries);
        plan.Entries.reserve(kept.size());
        for (std::uint32_t i : kept) plan.Entries.push_back(std::move(entries_[i]));
        return plan;
    }

private:
    // The reference is good only until the next Add, which may reallocate the list, so callers
    // fill in one entry before adding another. Ids are made from a source prefix, the source and a
    // day or similar mark, so a rebuild gives the same entry the same id.
    PlanEntry& Add(std::string_view kind, std::string id, std::int64_t at) {
        PlanEntry& e = entries_.emplace_back();
        e.Kind = kind;
        e.Id = std::move(id);
        e.At = at;
        return e;
    }

    void DoneKeys(Plan& plan) {
        // 22 days: yesterday, then the 21 planned ones.
        for (std::int32_t d = today_ - 1; d <= today_ + Planner::HorizonDays - 1; ++d)
            for (const DocPtr& doc : db_.CompletionsOn(d)) {
                CompletionV c(doc);
                if (c.Done() || c.Skipped()) plan.DoneKeys.push_back(Plan::DoneKey(c.TaskId(), c.DayKey()));
            }
    }

    void Day(std::int32_t d) {
        std::string dayKey = Days::Key(d);
        std::vector<TaskV> due = Schedule::DueOn(db_, d, settings_.WeekStart());
        // Missions first; among equals the tasks keep their own order, so the body variant a
        // reminder gets does not change from one build to the next.
        std::stable_partition(due.begin(), due.end(), [](const TaskV& t) { return t.Mission(); });

        Candidates candidates;
        candidates.reserve(due.size());
        for (const TaskV& task : due) {
            std::string title = task.Title();
            bool isMission = task.Mission();
            for (const Reminder& r : task.Reminders()) {
                std::int32_t m = Days::ParseTime(r.Time());
                // An unreadable time gives a negative minute, here and for the other times below.
                if (m < 0) continue;
                std::int64_t at = clock_.UtcOfLogical(d, m);
                if (at <= now_) continue;
                TaskReminder(task, title, isMission, r, dayKey, at);
            }
            // The title is moved only now, after every reminder of the task has used it.
            candidates.emplace_back(task.Id(), std::move(title));
        }
        // Nudges, the briefing and the review all speak of due tasks, so a day without any gets
        // none of them.
        if (candidates.empty()) return;

        for (const Nudge& n : nudges_) {
            if (!n.Enabled()) continue;
            std::vector<std::int32_t> days = n.DaysOfWeek();
            if (!days.empty() && !Holds(days, Days::DayOfWeek(d))) continue;
            std::int32_t m = Days::ParseTime(n.Time());
            if (m < 0) continue;
            std::int64_t at = clock_.UtcOfLogical(d, m);
            if (at <= now_) continue;
            // Taken only once the nudge is known to get an entry, so a disabled or past one does
            // not advance the rotation. A counter of 5 picks variant 1.
            std::string v = IntText(k_ % 4);
            ++k_;
            std::string id = n.Id();
            PlanEntry& e = Add(PlanKinds::Nudge, "n_" + id + "_" + dayKey, at);
            e.Title = t_("notif.nudge.title." + v);
            e.Body = t_("notif.nudge.body." + v);
            e.Sound = Planner::Pick(n.Sound(), sound_);
            e.Loud = n.Loud();
            e.Day = dayKey;
            e.SkipIfDone = true;
            e.Snooze = 15;
            e.SourceId = std::move(id);
            // Copied, because further nudges, the briefing and the review need the list too.
            e.Candidates = candidates;
        }

        if (settings_.BriefingEnabled()) {
            std::int32_t m = Days::ParseTime(settings_.BriefingTime());
            std::int64_t at = m >= 0 ? clock_.UtcOfLogical(d, m) : 0;
            if (m >= 0 && at > now_) {
                std::string line;
                // The partition above puts a mission at the front if there is one, so testing the
                // first task is enough. The line is joined to the body without a separator.
                if (due.front().Mission()) line = Planner::Fill(t_("notif.briefing.mission"), due.front().Title(), 0, 0);
                PlanEntry& e = Add(PlanKinds::Briefing, "b_" + dayKey, at);
                e.Title = t_("notif.briefing.title");
                e.Body = t_("notif.briefing.body") + line;
                e.Sound = sound_;
                e.Day = dayKey;
                e.SkipIfDone = true;
                e.Candidates = candidates;
            }
        }

        if (settings_.ReviewEnabled()) {
            std::int32_t m = Days::ParseTime(settings_.ReviewTime());
            std::int64_t at = m >= 0 ? clock_.UtcOfLogical(d, m) : 0;
            if (m >= 0 && at > now_) {
                PlanEntry& e = Add(PlanKinds::Review, "v_" + dayKey, at);
                e.Title = t_("notif.review.title");
                e.Body = t_("notif.review.body");
                e.BodyAllDone = t_("notif.review.alldone");
                e.Sound = sound_;
                e.Day = dayKey;
                // The last use of the list, so it can be moved; an entry added after this one
                // would find it emptied. SkipIfDone stays false, since the review has a text of
                // its own for a finished day.
                e.Candidates = std::move(candidates);
            }
        }
    }

    // Adds the entry for one reminder on one day; Day has already checked that its time is ahead.
    // An alarm reminder differs in kind, default sound, loudness and snooze, and can pass quiet
    // rules that allow alarms.
    void TaskReminder(const TaskV& task, const std::string& title, bool mission, const Reminder& r,
                      const std::string& dayKey, std::int64_t at) {
        bool alarm = r.Alarm();
        PlanEntry& e = Add(alarm ? PlanKinds::Alarm : PlanKinds::Task, "t_" + task.Id() + "_" + r.Id() + "_" + dayKey, at);
        e.Title = title;
        if (mission) {
            e.Body = Planner::Fill(t_("notif.mission.body"), title, 0, 0);
        } else {
            // Shares the counter with the nudges: at 7 this picks body 1, and a nudge right after
            // it picks 8 % 4 = 0. Missions have a single text and leave the counter alone.
            e.Body = Planner::Fill(t_("notif.task.body." + IntText(k_ % 3)), title, 0, 0);
            ++k_;
        }
        e.Sound = Planner::Pick(r.Sound(), alarm ? "tav_alarm_rise" : sound_);
        e.Loud = r.Loud() || alarm;
        e.Vibrate = r.Vibrate();
        e.AlarmStyle = e.BoostVolume = e.Voice = alarm;
        e.TaskId = task.Id();
        e.SourceId = task.Id();
        e.Day = dayKey;
        e.Candidates.emplace_back(task.Id(), title);
        e.SkipIfDone = true;
        e.Snooze = alarm ? 9 : 10;
        e.RingMinutes = 5;
    }

    // Alarms ring on calendar days, not logical ones, and may reach past the plan's range.
    void Alarms() {
        std::int32_t c0 = clock_.CalendarDay(now_);
        for (const DocPtr& doc : db_.All(Kinds::Alarm)) {
            AlarmV alarm(doc);
            if (!alarm.Enabled()) continue;
            std::int32_t m = Days::ParseTime(alarm.Time());
            if (m < 0) continue;
            std::vector<std::int32_t> days = alarm.DaysOfWeek();
            // The date is read only for an alarm without weekdays; with neither a weekday nor a
            // valid date it never rings.
            std::int32_t once = days.empty() ? Days::Parse(alarm.Date()) : Days::Invalid;
            if (days.empty() && !Days::IsValid(once)) continue;
            for (std::int32_t c = c0; c <= c0 + Planner::HorizonDays; ++c) {
                if (days.empty() ? c != once : !Holds(days, Days::DayOfWeek(c))) continue;
                std::int64_t at = clock_.UtcOf(c, m);
                if (at <= now_) continue;
                std::string dayKey = Days::Key(c);
                PlanEntry& e = Add(PlanKinds::Alarm, "a_" + alarm.Id() + "_" + dayKey, at);
                e.Title = Planner::Pick(alarm.Label(), t_("notif.alarm.title"));
                e.Body = t_("notif.alarm.body");
                e.Sound = Planner::Pick(alarm.Sound(), "tav_alarm_rise");
                e.Loud = true;
                e.AlarmStyle = true;
                e.Vibrate = alarm.Vibrate();
                e.Snooze = alarm.Snooze();
                e.RingMinutes = alarm.RingMinutes();
                e.BoostVolume = alarm.BoostVolume();
                e.Voice = alarm.Voice();
                e.Day = std::move(dayKey);
                e.TaskId = alarm.TaskId();
                // If the task is not found the entry keeps its id but gets no candidate.
                if (!e.TaskId.empty())
                    if (std::optional<TaskV> task = db_.Task(e.TaskId)) e.Candidates.emplace_back(e.TaskId, task->Title());
                e.SourceId = alarm.Id();
            }
        }
    }

    // Milestones fall whole days after the exact start of the streak, not at midnight. The start
    // is part of the id, so a streak begun anew gets new ids.
    void Milestones() {
        bool discreetAll = settings_.Discreet();
        for (const QuitV& quit : Quits::All(db_, false)) {
            std::int64_t s = Quits::StreakStart(db_, quit);
            if (s < 1) continue;
            bool discreet = quit.Discreet() || discreetAll;
            std::string title = quit.Title();
            for (std::int32_t n : Vessa::Milestones) {
                std::int64_t at;
                // A sum that does not fit in 64 bits is skipped instead of wrapping round to a
                // wrong time.
                if (__builtin_mul_overflow(std::int64_t{n}, Days::MsPerDay, &at) || __builtin_add_overflow(s, at, &at))
                    continue;
                if (at <= now_ || at > until_) continue;
                PlanEntry& e = Add(PlanKinds::Vessa, "m_" + quit.Id() + "_" + IntText(n) + "_" + IntText(s), at);
                // The quit's title is passed only to the open text; the discreet title and the
                // body get none.
                e.Title = discreet ? Planner::Fill(t_("notif.vessa.title.discreet"), std::nullopt, n, 0)
                                   : Planner::Fill(t_("notif.quit.title"), title, n, 0);
                e.Body = Planner::Fill(t_("notif.vessa.body"), std::nullopt, n, 0);
                e.Sound = "tav_sparkle";
                e.SourceId = quit.Id();
                e.MustDeliver = true;
            }
        }
    }

    // Reminds of an active goal at 10:00 (minute 600) on set days before its deadline. With today
    // at 100 and a deadline of 107, offset 14 falls on day 93 and is skipped, while 7, 3, 1 and 0
    // give days 100, 104, 106 and 107.
    void Goals() {
        static constexpr std::array<std::int32_t, 5> Offsets = {14, 7, 3, 1, 0};
        for (const DocPtr& doc : db_.All(Kinds::Goal)) {
            GoalV goal(doc);
            if (goal.Status() != "active") continue;
            std::int32_t deadline = Days::Parse(goal.Deadline());
            if (!Days::IsValid(deadline)) continue;
            std::optional<GoalProgress> progress;  // only for a goal that gets an entry
            std::string title = goal.Title();
            for (std::int32_t o : Offsets) {
                // Subtracted in 64 bits and checked against the planned days before it is narrowed
                // again.
                std::int64_t e64 = std::int64_t{deadline} - o;
                if (e64 < today_ || e64 >= std::int64_t{today_} + Planner::HorizonDays) continue;
                std::int64_t at = clock_.UtcOfLogical(static_cast<std::int32_t>(e64), 600);
                if (at <= now_) continue;
                // A name before :: is not looked up among functions, so this reaches the class and
                // not the method of the same name. Progress is that of today, so all entries of a
                // goal carry the same percentage.
                if (!progress) progress = Goals::Compute(db_, goal, today_);
                auto p = static_cast<std::int32_t>(J::RoundToLong(progress->Fraction * 100));
                PlanEntry& e = Add(PlanKinds::Goal, "g_" + goal.Id() + "_" + IntText(o), at);
                e.Title = Planner::Fill(t_(o == 0 ? "notif.goal.title.today" : "notif.goal.title"), title, o, 0);
                e.Body = Planner::Fill(t_(progress->Pace == "behind" ? "notif.goal.behind" : "notif.goal.body"), title,
                                       o, p);
                e.Sound = sound_;
                e.SourceId = goal.Id();
                e.MustDeliver = true;
            }
        }
    }

    void Timer(std::int64_t endAt, std::string_view title) {
        // Covers 0 as well, the value for no running timer.
        if (endAt <= now_) return;
        PlanEntry& e = Add(PlanKinds::Timer, "timer_" + IntText(endAt), endAt);
        e.Title = Planner::Pick(title, t_("notif.timer.title"));
        e.Body = t_("notif.timer.body");
        e.Sound = "tav_marimba";
        e.Loud = true;
        e.SourceId = "timer";
        e.MustDeliver = true;
    }

    // On the evening of the third-last day, so the user opens the app and the host replans
    // before the planned range runs out.
    void Refresh() {
        std::int32_t r = today_ + 19;
        // Minute 1140 is 19:00.
        std::int64_t at = clock_.UtcOfLogical(r, 1140);
        if (at <= now_) return;
        PlanEntry& e = Add(PlanKinds::Refresh, "refresh_" + Days::Key(r), at);
        e.Title = t_("notif.refresh.title");
        e.Body = t_("notif.refresh.body");
        e.Sound = sound_;
        e.SourceId = "refresh";
        e.MustDeliver = true;
    }

    Db& db_;
    const Clock& clock_;
    const Planner::TextLookup& t_;
    SettingsV settings_;
    // Initialised from settings_, so it must stay declared after it.
    std::vector<Nudge> nudges_ = settings_.Nudges();
    std::int64_t now_;
    std::int32_t today_;
    std::int64_t until_ = 0;
    std::string sound_;
    std::int64_t k_ = 0;
    std::vector<PlanEntry> entries_;
};

// Near the end of the text the compared part is cut short and does not match; at may not exceed
// the text's length.
bool StartsWith(std::string_view s, std::size_t at, std::string_view word) { return s.compare(at, word.size(), word) == 0; }

}  // namespace

Plan Planner::Build(Db& db, const Clock& clock, const TextLookup& t, std::int64_t timerEndAt,
                    std::string_view timerTitle) {
    return Builder(db, clock, t).Run(timerEndAt, timerTitle);
}

std::string Planner::Fill(std::string_view tmpl, std::optional<std::string_view> title, std::int32_t n,
                          std::int32_t percent) {
    std::string out;
    out.reserve(tmpl.size() + (title ? title->size() : 0));
    std::size_t i = 0;
    // Each turn copies the text up to the next brace, then handles that brace, so i always
    // advances.
    while (i < tmpl.size()) {
        std::size_t open = tmpl.find('{', i);
        if (open == std::string_view::npos) open = tmpl.size();
        out.append(tmpl, i, open - i);
        if (open == tmpl.size()) break;
        if (title && (StartsWith(tmpl, open, "{task}") || StartsWith(tmpl, open, "{goal}"))) {
            out.append(*title);
            // The steps are the placeholder lengths: 6 for both names here.
            i = open + 6;
        } else if (StartsWith(tmpl, open, "{n}")) {
            AppendInt(out, n);
            i = open + 3;
        } else if (StartsWith(tmpl, open, "{days}")) {
            AppendInt(out, n);
            i = open + 6;
        } else if (StartsWith(tmpl, open, "{percent}")) {
            AppendInt(out, percent);
            i = open + 9;
        } else {
            // An unknown name, or "{task}" without a title, keeps its brace, and the rest follows
            // as plain text on the next turn.
            out.push_back('{');
            i = open + 1;
        }
    }
    return out;
}

// Reads the rules anew on every call, which is why a build prepares its windows once and calls
// Settle itself. The depth is the number of moves already made.
bool Planner::Resolve(PlanEntry& e, const std::vector<QuietRule>& rules, const Clock& clock, std::int32_t depth) {
    return Settle(e, Windows(rules), clock, depth);
}

bool Planner::ApplyQuiet(PlanEntry& e, const std::vector<QuietRule>& rules, const Clock& clock) {
    return Resolve(e, rules, clock, 0);
}

// Answers for a disabled rule too, as only the times and weekdays are asked.
bool Planner::InWindow(std::int64_t at, const QuietRule& rule, const Clock& clock, std::int64_t& windowEnd) {
    return Window(rule).Contains(at, clock, windowEnd);
}

// Returns a copy, so callers may pass temporaries for either text.
std::string Planner::Pick(std::string_view chosen, std::string_view fallback) {
    return std::string(chosen.empty() ? fallback : chosen);
}

}  // namespace Tavrel::Core
