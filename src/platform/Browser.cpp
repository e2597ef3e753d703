/*
 * Opens an address through the opener set by SetOpener or, when none is set, through SDL, once
 * Http::Allowed has accepted it.
 */
#include "platform/Browser.h"

#include <SDL.h>

#include "platform/Http.h"
#include "platform/Log.h"

namespace Tavrel::Platform {

namespace {

Browser::Opener& Custom() {
    static Browser::Opener opener;
    return opener;
}

}  // namespace

bool Browser::Open(const std::string& url) {
    if (!Http::Allowed(url)) {
        Log::Warning("browser: address refused");
        return false;
    }
    // The check above comes first, so a custom opener never sees a refused address.
    if (Custom()) return Custom()(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("browser: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Browser::SetOpener(Opener opener) { Custom() = std::move(opener); }

}  // namespace Tavrel::Platform
