/*
 * Answers the sync client's questions about its device by passing each one straight to the
 * preference store, the browser or the operating system.
 */
#include "app/PrefsDevice.h"

#include <unistd.h>

#include <climits>

#include "platform/Browser.h"
#include "platform/Prefs.h"

namespace Tavrel {

std::string PrefsDevice::Pref(std::string_view key) { return prefs_.Get(key); }

void PrefsDevice::SetPref(std::string_view key, std::string_view value) { prefs_.Set(key, value); }

void PrefsDevice::DeletePref(std::string_view key) { prefs_.Delete(key); }

void PrefsDevice::OpenUrl(const std::string& url) { Platform::Browser::Open(url); }

std::string PrefsDevice::DeviceName() {
    // One byte is held back from a zeroed buffer, so even a cut name ends in a null.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string PrefsDevice::PlatformName() {
#if defined(__ANDROID__)
    return "android";
#elif defined(__linux__)
    return "linux";
#else
    return "desktop";
#endif
}

}  // namespace Tavrel
