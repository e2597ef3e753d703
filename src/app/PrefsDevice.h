#pragma once

#include "app/SyncDevice.h"

namespace Tavrel::Platform {
class Prefs;
}

namespace Tavrel {

// The service client's device on this platform: the engine's preference file, the system's
// browser, and the machine's name.
class PrefsDevice : public SyncDevice {
public:
    explicit PrefsDevice(Platform::Prefs& prefs) : prefs_(prefs) {}

    std::string Pref(std::string_view key) override;
    void SetPref(std::string_view key, std::string_view value) override;
    void DeletePref(std::string_view key) override;
    void OpenUrl(const std::string& url) override;
    std::string DeviceName() override;
    std::string Model() override { return {}; }
    std::string PlatformName() override;

private:
    Platform::Prefs& prefs_;
};

}  // namespace Tavrel
