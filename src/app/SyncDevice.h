#pragma once

#include <string>
#include <string_view>

namespace Tavrel {

// What the service client needs of the device: the string preferences it keeps its account in,
// the browser, and the device's own name and model. The host gives the real one (preferences
// and the plugin); tests give their own.
class SyncDevice {
public:
    virtual ~SyncDevice() = default;
    // The empty text for a key that is not set.
    virtual std::string Pref(std::string_view key) = 0;
    virtual void SetPref(std::string_view key, std::string_view value) = 0;
    virtual void DeletePref(std::string_view key) = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    // Each the empty text when the device gives none.
    virtual std::string DeviceName() = 0;
    virtual std::string Model() = 0;
    // "android" on a phone, else the platform's name in lower case.
    virtual std::string PlatformName() = 0;
};

}  // namespace Tavrel
