#include "AppFixture.h"
#include "core/Ids.h"
#include "core/J.h"
#include "ui/Shell.h"

using namespace Tavrel;
using Core::Days;
using Core::Json;

namespace {

constexpr std::int64_t kDay = 86400000;

struct DayCase {
    const char* name;
    int away;          // days the clock jumps
    bool viaResume;    // the new day is seen on a return to the foreground, else by the tick
    bool freezes;      // the settings' freezes
    std::vector<int> bonusDays;   // perfect-day bonuses after, relative to the last day used
    std::vector<int> frozenDays;  // freezes after, relative to the same day
};

class AppNewDay : public AppFixture, public ::testing::WithParamInterface<DayCase> {
protected:
    // 21 good days of a daily task up to today (stored directly, so no day check has run on
    // them), and an active goal of five done days.
    void Seed(bool freezes) {
        Start();
        last_ = App::Today();
        App::SaveSettings([&](Core::SettingsV& s) {
            s.SetOnboarded(true);
            s.SetFreezes(freezes);
        });
        auto task = std::make_shared<Core::Doc>("task", "t_walk");
        task->Set("title", "Walk");
        task->Set("start", Days::Key(last_ - 30));
        task->CreatedAt = Now() - 40 * kDay;
        App::Db().Put(task, Now());
        for (int d = last_ - 20; d <= last_; ++d) {
            auto c = std::make_shared<Core::Doc>("completion", Core::Ids::Completion("t_walk", d));
            c->Set("taskId", "t_walk");
            c->Set("day", Days::Key(d));
            c->Set("status", "done");
            c->Set("value", 1);
            App::Db().Put(c, Now());
        }
        auto goal = std::make_shared<Core::Doc>("goal", "g_days");
        goal->Set("title", "Five walks");
        goal->Set("metric", "days");
        goal->Set("target", 5);
        goal->Set("start", Days::Key(last_ - 30));
        Core::ListPtr ids = Json::NewList();
        ids->emplace_back("t_walk");
        goal->Set("taskIds", Json(ids));
        App::Db().Put(goal, Now());
        Until(3);
    }

    std::vector<int> Live(std::string_view kind, std::string_view prefix) {
        std::vector<int> days;
        for (const auto& d : App::Db().All(kind))
            if (d->Id.starts_with(prefix)) days.push_back(Days::Parse(d->Id.substr(prefix.size())) - last_);
        std::sort(days.begin(), days.end());
        return days;
    }

    std::int32_t last_ = 0;
};

TEST_P(AppNewDay, ChecksYesterdayOnlyThenGoalsAndBadges) {
    const DayCase& c = GetParam();
    Seed(c.freezes);
    EXPECT_TRUE(App::Db().All("badge").begin() == App::Db().All("badge").end());
    ASSERT_EQ(Core::J::Str(App::Db().Get("goal", "g_days")->Data, "status", "active"), "active");
    ASSERT_TRUE(App::Screens()->Modals().empty());
    jump_ += c.away * kDay;
    const double t0 = T();
    if (c.viaResume) {
        d_->Scene().Pause();
        d_->Scene().Resume();
    } else {
        Until(20.5);  // the second tick
    }
    EXPECT_EQ(App::I()->LastDay(), last_ + c.away);
    EXPECT_EQ(Live("bonus", "b_perfect_"), c.bonusDays);
    EXPECT_EQ(Live("freeze", "f_"), c.frozenDays);
    EXPECT_EQ(Core::J::Str(App::Db().Get("goal", "g_days")->Data, "status"), "done");
    EXPECT_NE(App::Db().All("badge").begin(), App::Db().All("badge").end());
    // What the new day earned is presented: the finished goal and the badges bring up a sheet.
    d_->Frames(2);
    EXPECT_FALSE(App::Screens()->Modals().empty());
    EXPECT_LE(App::I()->PlanAt(), std::max(t0, T()) + 0.5 + 1e-4);
    // Seen once: neither a later tick nor a return runs it again.
    std::size_t checks = Logged("day.perfect").size() + Logged("streak.freeze").size();
    Until(T() + 21);
    d_->Scene().Pause();
    d_->Scene().Resume();
    EXPECT_EQ(Logged("day.perfect").size() + Logged("streak.freeze").size(), checks);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppNewDay,
                         ::testing::Values(DayCase{"nextDayByTick", 1, false, true, {0}, {}},
                                           DayCase{"nextDayByResume", 1, true, true, {0}, {}},
                                           DayCase{"threeDaysAwayFrozen", 3, false, true, {}, {1, 2}},
                                           DayCase{"threeDaysAwayNoFreezes", 3, true, false, {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
