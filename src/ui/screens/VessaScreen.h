#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/QuitV.h"
#include "platform/Color.h"
#include "platform/Object.h"
#include "rules/VessaStats.h"
#include "ui/View.h"

namespace Tavrel::UI {

// The clean-streak tab: one tracker at a time with its live streak, milestones, savings, risky
// times, month calendar and slips; a welcome card with example habits while there is none. Holds
// the helpers the quit editor and the urge and slip sheets share.
class VessaScreen : public View {
public:
    static constexpr std::array<std::string_view, 8> Examples = {"smoking", "sugar",  "social",  "alcohol",
                                                                 "junk",    "gaming", "caffeine", "nails"};
    static constexpr std::array<std::string_view, 8> ExampleIcons = {
        "cigarette-off", "candy-off", "smartphone", "wine-off", "pizza", "gamepad-2", "coffee", "hand-heart"};
    static constexpr std::array<std::string_view, 18> QuitIcons = {
        "shield-check", "cigarette-off", "candy-off", "wine-off", "beer-off", "smartphone",
        "gamepad-2",    "tv",            "pizza",     "coffee",   "ban",      "hand-heart",
        "heart",        "brain",         "moon",      "flame",    "leaf",     "sparkles"};
    // Stored as the name, except "none", which is stored empty.
    static constexpr std::array<std::string_view, 8> Triggers = {"none",  "stress", "boredom", "loneliness",
                                                                 "tired", "night",  "phone",   "other"};
    static constexpr int MaxSlipRows = 40;

    // The selected tracker, kept for the whole process.
    static inline std::optional<std::string> _selected;

    bool IsTabRoot() const override { return true; }
    void Build(Platform::Object* body) override;

    int MonthOffset() const { return monthOffset_; }

    static void Welcome(Platform::Object* parent);
    static std::string Money(double amount, std::string_view currency);
    static void MonthGrid(Platform::Object* parent, std::int32_t year, std::int32_t month, const Core::QuitV& quit,
                          const Core::VessaStats& stats, Platform::Color color);
    // Stores a changed copy of the tracker ("quit.edit").
    static void Edit(const Core::QuitV& quit, const std::function<void(Core::QuitV&)>& change);
    static void NewQuit(const std::optional<std::string>& title, const std::optional<std::string>& icon);
    static void Select(std::string quitId) { _selected = std::move(quitId); }

    // The urge sheet and the slip sheet of a tracker; without one, of the selected tracker, else
    // of the legacy one.
    static void Sos(const std::string& quitId);
    static void Sos();
    static void Slip(const std::string& quitId);
    static void Slip();

private:
    void StreakCard(Platform::Object* column, const Core::QuitV& quit, const Core::VessaStats& stats,
                    Platform::Color c);
    void Patterns(Platform::Object* column, const Core::VessaStats& stats);
    void Calendar(Platform::Object* column, const Core::QuitV& quit, const Core::VessaStats& stats,
                  Platform::Color c);
    void SlipList(Platform::Object* column, const Core::QuitV& quit);
    static void Settings(Platform::Object* column, const Core::QuitV& quit);

    int monthOffset_ = 0;
    bool patterns_ = false;
    bool history_ = false;
};

}  // namespace Tavrel::UI
