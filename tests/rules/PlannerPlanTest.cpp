/*
 * Checks the notification plan that is built from stored settings, tasks, alarms, quit trackers
 * and goals. Each test fills a PlannerStore and calls Build, which plans from Monday 2024-03-04
 * 10:00. The first three compare the whole written plan with a golden JSON text, so an extra,
 * missing or reordered entry fails too, while the last reads the entries directly to check the
 * cap. Entries from all sources are merged in order of time. Body variants come from one counter
 * that runs through the plan, so a change to one reminder can alter the text of later entries.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlannerStore.h"
#include "core/Kinds.h"
#include "rules/Planner.h"

namespace Tavrel::Core {
namespace {

using Testing::PlannerStore;

// Reminders only on their due days (one of them before the day start), the rotation counter
// shared by task bodies and nudges, a mission's own body, nudges by weekday, a title that reads
// like a placeholder, done keys from yesterday on, and the default sound when the setting is empty.
TEST(PlannerPlan, RemindersAndNudges) {
    PlannerStore s;
    // n_w is for Tuesdays, n_x has no days and so runs daily, and n_off is disabled. A nudge also
    // needs a task due that day: n_x appears on the 4th, 5th and 6th and then stops, and n_w comes
    // on the 5th but not on the 12th, when neither task is due any more. The empty defaultSound
    // falls back to tav_chime, which n_x takes for lack of its own, while n_w keeps tav_bell.
    s.Put(Kinds::Settings, "settings", R"({"lang":"en","briefing":false,"review":false,"defaultSound":"",
        "nudges":[{"id":"n_w","time":"07:00","days":[2],"enabled":true,"loud":true,"sound":"tav_bell"},
                  {"id":"n_x","time":"20:00","days":[],"enabled":true,"loud":false,"sound":""},
                  {"id":"n_off","time":"12:00","enabled":false}]})");
    // Weekdays 1 and 3 up to the 6th leave Monday the 4th and Wednesday the 6th. Of the four
    // reminders that makes, 09:00 on the 4th is already past at the build time of 10:00, so three
    // remain. The time of r_bad cannot be read; it yields no entry and leaves the other two alone.
    // The {n} of the title must come out unchanged in title, body and candidates.
    TaskV a = s.Task("t_a", R"({"title":"Read {n} pages","order":1,"end":"2024-03-06",
        "schedule":{"kind":"weekdays","days":[1,3]},
        "reminders":[{"id":"r_1","time":"09:00"},{"id":"r_2","time":"18:30","vibrate":false},{"id":"r_bad","time":"late"}]})");
    // 02:00 still belongs to the day before, so the reminder for the 5th fires on the 6th while
    // its id and day stay on the 5th. Being an alarm it differs from the plain reminders of t_a:
    // tav_alarm_rise, loud, with boost and voice, and a snooze of 9 instead of 10.
    TaskV b = s.Task("t_b", R"({"title":"Gym","order":2,"mission":true,"schedule":{"kind":"once","date":"2024-03-05"},
        "reminders":[{"id":"r_3","time":"02:00","alarm":true}]})");
    // The plan is built on the 4th, so its done list begins with the 3rd and this mark is too old
    // to appear.
    s.Mark(b, s.D("2024-03-02"));
    s.Mark(a, s.D("2024-03-03"));
    // Progress does not finish a day and gives no done key, whereas the skipped day in the next
    // line gets one just like a done day.
    s.Mark(a, s.D("2024-03-04"), "progress");
    s.Mark(b, s.D("2024-03-05"), "skipped");
    // A mark after the build day is listed too. Both reminders of the 6th stay in the plan all the
    // same: building does not filter by done days, it only sets skipIfDone on the entry and
    // records the day in the done list.
    s.Mark(a, s.D("2024-03-06"));

    // Follow the rotation counter through the entries: 0 for t_a on the 4th, 1 to 3 for the next
    // three nudges, none for the mission, 4 and 5 for t_a on the 6th, 6 for the last nudge. Task
    // bodies take it mod 3, so 4 and 5 give body1 and body2. Nudge texts repeat after four, so 6
    // gives variant 2 again. Text between @ signs is a local time, also where it is part of an id.
    EXPECT_EQ(PlannerStore::Written(s.Build()), PlannerStore::Golden(R"({
  "version": 1, "builtAt": @2024-03-04 10:00@, "until": @2024-03-25 04:00@, "lang": "en", "digits": "latn",
  "entries": [
    {"id": "t_t_a_r_2_2024-03-04", "at": @2024-03-04 18:30@, "kind": "task", "title": "Read {n} pages",
     "body": "body0 Read {n} pages", "bodyAllDone": "", "sound": "tav_chime", "loud": false, "vibrate": false,
     "alarm": false, "taskId": "t_a", "day": "2024-03-04", "candidates": [{"id": "t_a", "title": "Read {n} pages"}],
     "skipIfDone": true, "snooze": 10, "ring": 5, "boost": false, "voice": false, "source": "t_a"},
    {"id": "n_n_x_2024-03-04", "at": @2024-03-04 20:00@, "kind": "nudge", "title": "notif.nudge.title.1",
     "body": "notif.nudge.body.1", "bodyAllDone": "", "sound": "tav_chime", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "", "day": "2024-03-04", "candidates": [{"id": "t_a", "title": "Read {n} pages"}],
     "skipIfDone": true, "snooze": 15, "ring": 0, "boost": false, "voice": false, "source": "n_x"},
    {"id": "n_n_w_2024-03-05", "at": @2024-03-05 07:00@, "kind": "nudge", "title": "notif.nudge.title.2",
     "body": "notif.nudge.body.2", "bodyAllDone": "", "sound": "tav_bell", "loud": true, "vibrate": true,
     "alarm": false, "taskId": "", "day": "2024-03-05", "candidates": [{"id": "t_b", "title": "Gym"}],
     "skipIfDone": true, "snooze": 15, "ring": 0, "boost": false, "voice": false, "source": "n_w"},
    {"id": "n_n_x_2024-03-05", "at": @2024-03-05 20:00@, "kind": "nudge", "title": "notif.nudge.title.3",
     "body": "notif.nudge.body.3", "bodyAllDone": "", "sound": "tav_chime", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "", "day": "2024-03-05", "candidates": [{"id": "t_b", "title": "Gym"}],
     "skipIfDone": true, "snooze": 15, "ring": 0, "boost": false, "voice": false, "source": "n_x"},
    {"id": "t_t_b_r_3_2024-03-05", "at": @2024-03-06 02:00@, "kind": "alarm", "title": "Gym",
     "body": "mission Gym", "bodyAllDone": "", "sound": "tav_alarm_rise", "loud": true, "vibrate": true,
     "alarm": true, "taskId": "t_b", "day": "2024-03-05", "candidates": [{"id": "t_b", "title": "Gym"}],
     "skipIfDone": true, "snooze": 9, "ring": 5, "boost": true, "voice": true, "source": "t_b"},
    {"id": "t_t_a_r_1_2024-03-06", "at": @2024-03-06 09:00@, "kind": "task", "title": "Read {n} pages",
     "body": "body1 Read {n} pages", "bodyAllDone": "", "sound": "tav_chime", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "t_a", "day": "2024-03-06", "candidates": [{"id": "t_a", "title": "Read {n} pages"}],
     "skipIfDone": true, "snooze": 10, "ring": 5, "boost": false, "voice": false, "source": "t_a"},
    {"id": "t_t_a_r_2_2024-03-06", "at": @2024-03-06 18:30@, "kind": "task", "title": "Read {n} pages",
     "body": "body2 Read {n} pages", "bodyAllDone": "", "sound": "tav_chime", "loud": false, "vibrate": false,
     "alarm": false, "taskId": "t_a", "day": "2024-03-06", "candidates": [{"id": "t_a", "title": "Read {n} pages"}],
     "skipIfDone": true, "snooze": 10, "ring": 5, "boost": false, "voice": false, "source": "t_a"},
    {"id": "n_n_x_2024-03-06", "at": @2024-03-06 20:00@, "kind": "nudge", "title": "notif.nudge.title.2",
     "body": "notif.nudge.body.2", "bodyAllDone": "", "sound": "tav_chime", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "", "day": "2024-03-06", "candidates": [{"id": "t_a", "title": "Read {n} pages"}],
     "skipIfDone": true, "snooze": 15, "ring": 0, "boost": false, "voice": false, "source": "n_x"},
    {"id": "refresh_2024-03-23", "at": @2024-03-23 19:00@, "kind": "refresh", "title": "notif.refresh.title",
     "body": "notif.refresh.body", "bodyAllDone": "", "sound": "tav_chime", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "", "day": "", "candidates": [],
     "skipIfDone": false, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": "refresh"}
  ],
  "done": ["t_a|2024-03-03", "t_b|2024-03-05", "t_a|2024-03-06"],
  "strings": {}
})"));
}

// Briefing and review only on a day with due tasks (missions first among the candidates), alarms
// by weekday past the plan's range and once on their date, clean-streak milestones within the
// range (discreet by the tracker alone), goal deadlines by pace, and the timer's end.
TEST(PlannerPlan, BriefingAlarmsMilestonesGoalsAndTimer) {
    PlannerStore s;
    // The language also sets the digits to fa. tav_soft reaches the briefing, review, goal and
    // refresh entries, but not the alarms, milestones and the timer, which have sounds of their
    // own.
    s.Put(Kinds::Settings, "settings", R"({"lang":"fa","briefing":true,"briefingTime":"08:00","review":true,
        "reviewTime":"21:30","discreet":false,"defaultSound":"tav_soft"})");
    // Neither task has a reminder, so neither gets an entry of its own; they show up as candidates
    // and in the briefing body.
    s.Task("t_c", R"({"title":"Tea","order":1,"schedule":{"kind":"once","date":"2024-03-05"}})");
    // Order 2 alone would put this task after t_c, but being a mission outranks the order.
    s.Task("t_m", R"({"title":"Run","order":2,"mission":true,"schedule":{"kind":"once","date":"2024-03-05"}})");
    // Mondays at 06:30: that of the 4th is over at build time, which leaves the 11th, 18th and
    // 25th. The last one comes after `until`, 04:00 on the same day. The id of a task that does
    // not exist stays in taskId but gives no candidate. The empty label and sound are replaced by
    // the alarm defaults, not by the defaultSound of the settings.
    s.Put(Kinds::Alarm, "a_w", R"({"label":"","time":"06:30","days":[1],"sound":"","taskId":"t_gone"})");
    // A date instead of weekdays gives a single entry. The values set here must all replace the
    // defaults that a_w shows. t_c is a candidate although it is due on the 5th and not on the
    // 7th, since the link counts here and not the schedule.
    s.Put(Kinds::Alarm, "a_o", R"({"label":"Flight","time":"05:00","date":"2024-03-07","taskId":"t_c","snooze":5,
        "ringMinutes":10,"boostVolume":false,"voice":false,"vibrate":false,"sound":"tav_bell"})");
    // With neither days nor a date there is nothing to plan. This differs from nudges, where an
    // empty list of days means daily.
    s.Put(Kinds::Alarm, "a_x", R"({"time":"06:00"})");
    // The disabled flag outweighs the full list of days.
    s.Put(Kinds::Alarm, "a_off", R"({"time":"06:00","days":[0,1,2,3,4,5,6],"enabled":false})");
    // Milestones fall whole days after the start, at its time of day: 10, 14 and 21 days from noon
    // on 25 February are 6, 10 and 17 March. 30 days would be 26 March, beyond `until`. The id
    // contains the start, so a streak with a new start gets new ids.
    s.Put(Kinds::Quit, "q_1", R"({"title":"Smoking","discreet":false,"order":1,"start":)" +
                                  std::to_string(PlannerStore::Local("2024-02-25 12:00")) + "}");
    // Without a discreet member the title is "record 30" and does not name Sugar: a tracker is
    // discreet unless it says false itself. 30 days from 10 February are 11 March, as 2024 has a
    // 29 February.
    s.Put(Kinds::Quit, "q_2", R"({"title":"Sugar","order":2,"start":)" +
                                  std::to_string(PlannerStore::Local("2024-02-10 12:00")) + "}");
    // One of four milestones is 25%, while 11 of the 16 days are gone on the 4th, so the goal is
    // behind and its body says so. Notices come at 10:00, here 3, 1 and 0 days before the
    // deadline: the 6th, 8th and 9th.
    s.Put(Kinds::Goal, "g_1", R"({"title":"Marathon","start":"2024-02-23","deadline":"2024-03-09",
        "milestones":[{"done":true},{"done":false},{"done":false},{"done":false}]})");
    // Half done after one of two days is on track, hence the other body text. The notice one day
    // ahead would fall on the 4th at 10:00, exactly the build time, and is absent: an entry has to
    // lie later than that.
    s.Put(Kinds::Goal, "g_2", R"({"title":"Essay","start":"2024-03-04","deadline":"2024-03-05",
        "milestones":[{"done":true},{"done":false}]})");
    // A goal with status done gets no notice, although its deadline lies within the range.
    s.Put(Kinds::Goal, "g_3", R"({"title":"Old","status":"done","deadline":"2024-03-06"})");

    // The arguments are the end of the timer and its title; an empty title is replaced by the
    // default one. Called without them, as in the test above, Build adds no timer entry.
    EXPECT_EQ(PlannerStore::Written(s.Build(PlannerStore::Local("2024-03-04 10:25"), "")), PlannerStore::Golden(R"({
  "version": 1, "builtAt": @2024-03-04 10:00@, "until": @2024-03-25 04:00@, "lang": "fa", "digits": "fa",
  "entries": [
    {"id": "timer_@2024-03-04 10:25@", "at": @2024-03-04 10:25@, "kind": "timer", "title": "notif.timer.title",
     "body": "notif.timer.body", "bodyAllDone": "", "sound": "tav_marimba", "loud": true, "vibrate": true,
     "alarm": false, "taskId": "", "day": "", "candidates": [],
     "skipIfDone": false, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": "timer"},
    {"id": "b_2024-03-05", "at": @2024-03-05 08:00@, "kind": "briefing", "title": "notif.briefing.title",
     "body": "brief {task} {total} +Run", "bodyAllDone": "", "sound": "tav_soft", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "", "day": "2024-03-05",
     "candidates": [{"id": "t_m", "title": "Run"}, {"id": "t_c", "title": "Tea"}],
     "skipIfDone": true, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": ""},
    {"id": "g_g_2_0", "at": @2024-03-05 10:00@, "kind": "goal", "title": "Essay today",
     "body": "50% Essay", "bodyAllDone": "", "sound": "tav_soft", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "", "day": "", "candidates": [],
     "skipIfDone": false, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": "g_2"},
    {"id": "v_2024-03-05", "at": @2024-03-05 21:30@, "kind": "review", "title": "notif.review.title",
     "body": "notif.review.body", "bodyAllDone": "notif.review.alldone", "sound": "tav_soft", "loud": false,
     "vibrate": true, "alarm": false, "taskId": "", "day": "2024-03-05",
     "candidates": [{"id": "t_m", "title": "Run"}, {"id": "t_c", "title": "Tea"}],
     "skipIfDone": false, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": ""},
    {"id": "g_g_1_3", "at": @2024-03-06 10:00@, "kind": "goal", "title": "Marathon in 3",
     "body": "behind 25% 3", "bodyAllDone": "", "sound": "tav_soft", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "", "day": "", "candidates": [],
     "skipIfDone": false, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": "g_1"},
    {"id": "m_q_1_10_@2024-02-25 12:00@", "at": @2024-03-06 12:00@, "kind": "vessa", "title": "Smoking 10d",
     "body": "body 10 {task}", "bodyAllDone": "", "sound": "tav_sparkle", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "", "day": "", "candidates": [],
     "skipIfDone": false, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": "q_1"},
    {"id": "a_a_o_2024-03-07", "at": @2024-03-07 05:00@, "kind": "alarm", "title": "Flight",
     "body": "notif.alarm.body", "bodyAllDone": "", "sound": "tav_bell", "loud": true, "vibrate": false,
     "alarm": true, "taskId": "t_c", "day": "2024-03-07", "candidates": [{"id": "t_c", "title": "Tea"}],
     "skipIfDone": false, "snooze": 5, "ring": 10, "boost": false, "voice": false, "source": "a_o"},
    {"id": "g_g_1_1", "at": @2024-03-08 10:00@, "kind": "goal", "title": "Marathon in 1",
     "body": "behind 25% 1", "bodyAllDone": "", "sound": "tav_soft", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "", "day": "", "candidates": [],
     "skipIfDone": false, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": "g_1"},
    {"id": "g_g_1_0", "at": @2024-03-09 10:00@, "kind": "goal", "title": "Marathon today",
     "body": "behind 25% 0", "bodyAllDone": "", "sound": "tav_soft", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "", "day": "", "candidates": [],
     "skipIfDone": false, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": "g_1"},
    {"id": "m_q_1_14_@2024-02-25 12:00@", "at": @2024-03-10 12:00@, "kind": "vessa", "title": "Smoking 14d",
     "body": "body 14 {task}", "bodyAllDone": "", "sound": "tav_sparkle", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "", "day": "", "candidates": [],
     "skipIfDone": false, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": "q_1"},
    {"id": "a_a_w_2024-03-11", "at": @2024-03-11 06:30@, "kind": "alarm", "title": "notif.alarm.title",
     "body": "notif.alarm.body", "bodyAllDone": "", "sound": "tav_alarm_rise", "loud": true, "vibrate": true,
     "alarm": true, "taskId": "t_gone", "day": "2024-03-11", "candidates": [],
     "skipIfDone": false, "snooze": 9, "ring": 5, "boost": true, "voice": true, "source": "a_w"},
    {"id": "m_q_2_30_@2024-02-10 12:00@", "at": @2024-03-11 12:00@, "kind": "vessa", "title": "record 30",
     "body": "body 30 {task}", "bodyAllDone": "", "sound": "tav_sparkle", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "", "day": "", "candidates": [],
     "skipIfDone": false, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": "q_2"},
    {"id": "m_q_1_21_@2024-02-25 12:00@", "at": @2024-03-17 12:00@, "kind": "vessa", "title": "Smoking 21d",
     "body": "body 21 {task}", "bodyAllDone": "", "sound": "tav_sparkle", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "", "day": "", "candidates": [],
     "skipIfDone": false, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": "q_1"},
    {"id": "a_a_w_2024-03-18", "at": @2024-03-18 06:30@, "kind": "alarm", "title": "notif.alarm.title",
     "body": "notif.alarm.body", "bodyAllDone": "", "sound": "tav_alarm_rise", "loud": true, "vibrate": true,
     "alarm": true, "taskId": "t_gone", "day": "2024-03-18", "candidates": [],
     "skipIfDone": false, "snooze": 9, "ring": 5, "boost": true, "voice": true, "source": "a_w"},
    {"id": "refresh_2024-03-23", "at": @2024-03-23 19:00@, "kind": "refresh", "title": "notif.refresh.title",
     "body": "notif.refresh.body", "bodyAllDone": "", "sound": "tav_soft", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "", "day": "", "candidates": [],
     "skipIfDone": false, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": "refresh"},
    {"id": "a_a_w_2024-03-25", "at": @2024-03-25 06:30@, "kind": "alarm", "title": "notif.alarm.title",
     "body": "notif.alarm.body", "bodyAllDone": "", "sound": "tav_alarm_rise", "loud": true, "vibrate": true,
     "alarm": true, "taskId": "t_gone", "day": "2024-03-25", "candidates": [],
     "skipIfDone": false, "snooze": 9, "ring": 5, "boost": true, "voice": true, "source": "a_w"}
  ],
  "done": [],
  "strings": {}
})"));
}

// A skip window drops a reminder, lets an alarm-style one through and delays the timer's end; a
// Tuesday delay window moves Tuesday's reminder and leaves Wednesday's.
TEST(PlannerPlan, QuietHours) {
    PlannerStore s;
    // q_n runs over midnight, so 23:00 on the 4th lies inside it and its end is 07:00 on the 5th.
    // Its empty list of days puts no limit on the weekday, while q_l holds on Tuesdays only.
    s.Put(Kinds::Settings, "settings", R"({"lang":"en","briefing":false,"review":false,"quiet":[
        {"id":"q_n","from":"22:00","to":"07:00","enabled":true,"alarms":true,"mode":"skip","days":[]},
        {"id":"q_l","from":"12:00","to":"13:00","enabled":true,"alarms":true,"mode":"delay","days":[2]}]})");
    // The two reminders share their minute and differ only in being an alarm. r_a comes out with
    // body1 because the dropped r_l has already used variant 0: the counter moves on even for a
    // reminder that quiet hours then remove.
    s.Task("t_q", R"({"title":"Late","order":1,"schedule":{"kind":"once","date":"2024-03-04"},
        "reminders":[{"id":"r_l","time":"23:00"},{"id":"r_a","time":"23:00","alarm":true}]})");
    // Due on Tuesday the 5th and Wednesday the 6th. Tuesday's 12:15 moves to the end of the
    // window, 13:00, with id and day unchanged. The variants go on from r_a with body2 and body0.
    s.Task("t_q2", R"({"title":"Lunch","order":2,"end":"2024-03-06","schedule":{"kind":"weekdays","days":[2,3]},
        "reminders":[{"id":"r_n","time":"12:15"}]})");

    // The timer ends inside the skip window and still gets its entry, at 07:00 on the 5th. Its id
    // keeps the original end of 23:00, so the time in an id need not be the time at which the
    // entry fires.
    EXPECT_EQ(PlannerStore::Written(s.Build(PlannerStore::Local("2024-03-04 23:00"), "Focus")), PlannerStore::Golden(R"({
  "version": 1, "builtAt": @2024-03-04 10:00@, "until": @2024-03-25 04:00@, "lang": "en", "digits": "latn",
  "entries": [
    {"id": "t_t_q_r_a_2024-03-04", "at": @2024-03-04 23:00@, "kind": "alarm", "title": "Late",
     "body": "body1 Late", "bodyAllDone": "", "sound": "tav_alarm_rise", "loud": true, "vibrate": true,
     "alarm": true, "taskId": "t_q", "day": "2024-03-04", "candidates": [{"id": "t_q", "title": "Late"}],
     "skipIfDone": true, "snooze": 9, "ring": 5, "boost": true, "voice": true, "source": "t_q"},
    {"id": "timer_@2024-03-04 23:00@", "at": @2024-03-05 07:00@, "kind": "timer", "title": "Focus",
     "body": "notif.timer.body", "bodyAllDone": "", "sound": "tav_marimba", "loud": true, "vibrate": true,
     "alarm": false, "taskId": "", "day": "", "candidates": [],
     "skipIfDone": false, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": "timer"},
    {"id": "t_t_q2_r_n_2024-03-05", "at": @2024-03-05 13:00@, "kind": "task", "title": "Lunch",
     "body": "body2 Lunch", "bodyAllDone": "", "sound": "tav_chime", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "t_q2", "day": "2024-03-05", "candidates": [{"id": "t_q2", "title": "Lunch"}],
     "skipIfDone": true, "snooze": 10, "ring": 5, "boost": false, "voice": false, "source": "t_q2"},
    {"id": "t_t_q2_r_n_2024-03-06", "at": @2024-03-06 12:15@, "kind": "task", "title": "Lunch",
     "body": "body0 Lunch", "bodyAllDone": "", "sound": "tav_chime", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "t_q2", "day": "2024-03-06", "candidates": [{"id": "t_q2", "title": "Lunch"}],
     "skipIfDone": true, "snooze": 10, "ring": 5, "boost": false, "voice": false, "source": "t_q2"},
    {"id": "refresh_2024-03-23", "at": @2024-03-23 19:00@, "kind": "refresh", "title": "notif.refresh.title",
     "body": "notif.refresh.body", "bodyAllDone": "", "sound": "tav_chime", "loud": false, "vibrate": true,
     "alarm": false, "taskId": "", "day": "", "candidates": [],
     "skipIfDone": false, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": "refresh"}
  ],
  "done": [],
  "strings": {}
})"));
}

// 30 daily tasks of one reminder each give 630 reminders and the refresh notice; the 450 earliest
// are the first 15 days. Among tasks of equal rank the task order decides the body variant, with
// the mission first and outside the rotation.
TEST(PlannerPlan, CapKeepsTheEarliestAndTaskOrderIsStable) {
    PlannerStore s;
    // With briefing, review and nudges out of the way, only task reminders and the refresh notice
    // compete for the places under the cap.
    s.Put(Kinds::Settings, "settings", R"({"lang":"en","briefing":false,"review":false})");
    for (int i = 0; i < 30; ++i) {
        // Two digits are needed for the minute in "11:00" to "11:29", and they make the ids sort
        // in the same order as the numbers.
        std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        // No task gets an order, so apart from the mission they rank equal. Each has a minute of
        // its own, so no two reminders fall on the same time.
        s.Task("t" + n, R"({"title":"T)" + n + R"(",)" + (i == 5 ? R"("mission":true,)" : "") +
                            R"("reminders":[{"id":"r","time":"11:)" + n + R"("}]})");
    }
    // The build time of 10:00 is before the first reminder at 11:00, so the 4th counts in full,
    // and 30 tasks over the 21 days from the 4th to the 24th make the 630.
    Plan plan = s.Build();

    // ASSERT rather than EXPECT, since the checks below index as far as entry 30 and would read
    // past the end of a shorter plan.
    ASSERT_EQ(plan.Entries.size(), Planner::MaxEntries);
    EXPECT_EQ(plan.Entries.front().Id, "t_t00_r_2024-03-04");
    // 450 places at 30 a day end with the last task of the 18th. The refresh notice of the 23rd
    // has no reserved place and is cut with the later reminders.
    EXPECT_EQ(plan.Entries.back().Id, "t_t29_r_2024-03-18");
    EXPECT_EQ(plan.Entries.back().At, PlannerStore::Local("2024-03-18 11:29"));
    // Strictly ascending can be asked for only because the minutes differ; two entries at the same
    // time would fail here.
    for (std::size_t i = 1; i < plan.Entries.size(); ++i) ASSERT_LT(plan.Entries[i - 1].At, plan.Entries[i].At) << i;

    // T00 to T04 take the counter from 0 to 4. The mission T05 takes none, so T06 goes on with 5,
    // which is variant 2, and T29 ends the day with 28, variant 1. If the mission moved the
    // counter, each variant from T06 on would be one further.
    const char* firstDay[30] = {
        "body0 T00", "body1 T01", "body2 T02", "body0 T03", "body1 T04", "mission T05", "body2 T06", "body0 T07",
        "body1 T08", "body2 T09", "body0 T10", "body1 T11", "body2 T12", "body0 T13", "body1 T14", "body2 T15",
        "body0 T16", "body1 T17", "body2 T18", "body0 T19", "body1 T20", "body2 T21", "body0 T22", "body1 T23",
        "body2 T24", "body0 T25", "body1 T26", "body2 T27", "body0 T28", "body1 T29",
    };
    // The first 30 entries are the reminders of the 4th sorted by minute, so the index equals the
    // number of the task, with the mission at its own 11:05 and not in front.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(plan.Entries[i].Body, firstDay[i]) << i;
    // The second day goes on from 29: the reminder of T00 gets variant 29 mod 3.
    EXPECT_EQ(plan.Entries[30].Body, "body2 T00");
}

}  // namespace
}  // namespace Tavrel::Core
