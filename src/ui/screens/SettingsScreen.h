#pragma once

#include <cstdint>
#include <string>

#include "ui/View.h"

namespace Tavrel::UI {

// Every preference of the settings record in four cards (you, day, companion, data). Each
// control writes one property through App::SaveSettings; the saved change redraws the screen.
class SettingsScreen : public View {
public:
    void Build(Platform::Object* body) override;

    // The backup's file name on an app day: "tavrel-" + "yyyy-MM-dd" + ".json".
    static std::string BackupName(std::int32_t day);
    // Saves every record as JSON through the plugin and toasts where it went (or the error).
    static void Export();
};

}  // namespace Tavrel::UI
