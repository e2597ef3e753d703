#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/TaskV.h"
#include "ui/View.h"

namespace Tavrel::UI {

// The focus tab: the city the finished sessions built, the start (or resume) button, how many
// people focus right now, the focus statistics, a 14-day trend, the latest sessions and the
// strict-mode switch. Also opens the setup sheet of a new session (FocusSetup.cpp).
class FocusScreen : public View {
public:
    // The service's count of people focusing now; -1 until a reply came. Kept across rebuilds.
    static inline std::int32_t LiveCount = -1;
    // Unscaled seconds of the last live-count request.
    static inline double LiveAt = -999;
    static constexpr double LiveEvery = 60;

    bool IsTabRoot() const override { return true; }
    std::string Title() const override;
    void Build(Platform::Object* body) override;

    // Asks the service for the live count, at most once a minute and only for an approved account.
    static void RefreshLive(FocusScreen* screen);
    static void PickTheme();

    // The setup sheet of a new session; task is the one to preselect.
    static void Setup(const std::optional<Core::TaskV>& task);
    // The room code of a typed text: its letters and digits upper-cased, at most 12; fewer than 4
    // make no room (the empty text).
    static std::string RoomCode(std::string_view text);
    // The device preference holding the last room code entered.
    static constexpr std::string_view RoomKey = "tav.room";

    // Hours of a week's minutes for the statistics tile, halves to even.
    static std::int64_t WeekHours(std::int64_t minutes);
};

}  // namespace Tavrel::UI
