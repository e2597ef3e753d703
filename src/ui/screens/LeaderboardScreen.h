#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Json.h"
#include "platform/Color.h"
#include "ui/View.h"

namespace Tavrel::UI {

// The service's ranking for one board (this week, all time, focus, cities): the user's own rank,
// one row per ranked user and a link to the whole board on the web. Only an approved account has
// a board; any other is asked to sign in. Loads when first shown, on a change of board and on
// retry; the app's change event redraws from the reply held.
class LeaderboardScreen : public View {
public:
    static constexpr std::array<std::string_view, 4> Kinds_ = {"week", "all", "focus", "city"};
    static constexpr int Limit = 50;

    // A kind that is not a board shows "week".
    explicit LeaderboardScreen(std::string_view kind = "week");

    std::string Title() const override;
    void OnShow() override { Load(); }
    void Build(Platform::Object* body) override;

    void Load();
    // A board value as the current board counts it: experience, focus time or buildings.
    std::string Value(double v) const;
    // Gold, silver and bronze for the first three ranks, Muted for the rest.
    static Platform::Color RankColor(std::int64_t rank);

    const std::string& Kind() const { return kind_; }
    bool Loading() const { return loading_; }

private:
    void Board(Platform::Object* column) const;

    std::string kind_;
    Core::MapPtr data_;
    bool loading_ = false;
    std::optional<std::string> error_;
    // Answers that come after the screen has gone find this expired.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Tavrel::UI
