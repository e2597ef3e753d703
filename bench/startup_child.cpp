// One cold start for bench/startup: load the store in the folder argv[1], walk the history once and
// build the notification plan once, then write one byte to the descriptor argv[2] and exit.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/FixedTimeZone.h"
#include "core/Store.h"
#include "loc/Loc.h"
#include "rules/Planner.h"
#include "rules/Progress.h"

using namespace Tavrel::Core;

namespace {
std::string Text(std::string_view key) { return Loc::T(key); }
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    Loc::Lang = "fa";
    // The evening of the store's last day, 2024-06-30, in UTC+03:30.
    const std::int64_t now = std::int64_t{Days::Parse("2024-06-30")} * Days::MsPerDay + 15 * Days::MsPerHour;
    Clock clock(std::make_shared<FixedTimeZone>(210), 4, [now] { return now; });
    Db db;
    Store store(argv[1], db);
    if (store.LoadAll() <= 0) return 3;
    Progress::History walk = Progress::Walk(db, clock);
    Plan plan = Planner::Build(db, clock, &Text, 0, "");
    if (walk.GoodDays == 0 || plan.Entries.empty()) return 4;  // a start that did not get this far
    int fd = std::atoi(argv[2]);
    if (::write(fd, "r", 1) != 1) return 5;
    return 0;
}
