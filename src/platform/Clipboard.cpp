/*
 * Keeps a process-local copy of the text and passes it to SDL when video is up; reads choose
 * between the two by the same test.
 */
#include "platform/Clipboard.h"

#include <SDL.h>

#include "platform/Log.h"

namespace Tavrel::Platform {

namespace {

std::string& Held() {
    static std::string text;
    return text;
}

bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void Clipboard::Set(const std::string& text) {
    Held() = text;
    if (SystemClipboard() && SDL_SetClipboardText(text.c_str()) != 0)
        Log::Warning(std::string("clipboard: ") + SDL_GetError());
}

std::string Clipboard::Get() {
    if (!SystemClipboard()) return Held();
    // SDL allocates this text, so it is copied out before being freed.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

}  // namespace Tavrel::Platform
