#pragma once

#include <string>

#include "platform/Object.h"
#include "ui/View.h"

namespace Tavrel::UI {

// Today's mood check-in above the earlier ones. The form edits the fields only; the save button
// stores the day's record through the engine, which pays for the first check-in of a day.
class JournalScreen : public View {
public:
    void Build(Platform::Object* body) override;

private:
    int _mood = 0;  // 1..5; 0 until today's record has been read
    int _energy = 0;
    std::string _note, _grat;
};

}  // namespace Tavrel::UI
