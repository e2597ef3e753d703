#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/AlarmV.h"
#include "core/Doc.h"
#include "ui/View.h"

namespace Tavrel::UI {

// Creates or changes one alarm on a private copy; nothing is stored until save or delete, and
// leaving by back drops the copy.
class AlarmEditor : public View {
public:
    // Saturday to Wednesday: the working week where the app is at home.
    static constexpr std::int32_t WorkWeek[] = {6, 0, 1, 2, 3};

    explicit AlarmEditor(std::optional<Core::AlarmV> existing);

    bool RedrawOnChange() const override { return false; }
    void Build(Platform::Object* body) override;
    // Checks a one-off alarm's date and time, stores, tells, and closes.
    void Save();

    // The calendar day on which the "HH:mm" time next comes: today, or tomorrow once it is due.
    static std::int32_t NextDateFor(std::string_view time);

    const Core::AlarmV& Draft() const { return _a; }

private:
    void Repeat(Platform::Object* column);
    void Sound(Platform::Object* column);
    void Task(Platform::Object* column);
    bool OneOff() const { return _a.DaysOfWeek().empty(); }

    bool _isNew;
    Core::DocPtr _draft;
    Core::AlarmV _a;
};

}  // namespace Tavrel::UI
