#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Doc.h"
#include "core/QuitV.h"
#include "ui/View.h"

namespace Tavrel::UI {

// Creates or edits one clean-streak tracker on a copy, stored only by its save button; the back
// button discards the copy.
class QuitEditor : public View {
public:
    static constexpr int MaxTitle = 60;
    static constexpr int MaxCost = 14;
    static constexpr int MaxCurrency = 12;
    static constexpr int MaxWhy = 300;
    static constexpr double MostCost = 1000000000;

    // title and icon are used only for a new tracker.
    explicit QuitEditor(const std::optional<Core::QuitV>& existing,
                        const std::optional<std::string>& title = std::nullopt,
                        const std::optional<std::string>& icon = std::nullopt);

    bool RedrawOnChange() const override { return false; }
    void Build(Platform::Object* body) override;
    void Save();

    bool IsNew() const { return isNew_; }
    const Core::QuitV& Draft() const { return q_; }

    // A typed number in ASCII form: trimmed, Persian and Arabic digits as ASCII, the comma and the
    // Arabic decimal separator as the point.
    static std::string Latin(std::string_view text);
    // The cost per day a typed text gives: its number within 0..MostCost, 0 when it is not a
    // finite number.
    static double ParseCost(std::string_view text);

private:
    void PickStart();

    bool isNew_;
    Core::DocPtr draft_;
    Core::QuitV q_;
};

}  // namespace Tavrel::UI
