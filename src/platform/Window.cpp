/*
 * Connects a scene to an SDL window: Poll turns queued events into scene input and screen size,
 * and Show uploads a finished frame into a streaming texture and presents it. While a text entry
 * is open, Poll sends it everything except quit and window events, and Show draws it over a copy
 * of the frame. Begin opens that entry and Finish closes it, so whether an entry exists is the
 * state that switches both paths.
 */
#include "platform/Window.h"

#include <cstdlib>

#include <vector>

#include <SDL.h>

#include "platform/Frame.h"
#include "platform/Scene.h"
#include "platform/PromptOverlay.h"
#include "platform/TextEntry.h"

namespace Tavrel::Platform {

// Owns the SDL handles and one use of the video subsystem. It is created only after that subsystem
// has started, so a later failure in Open cleans up simply by dropping it.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texW = 0, texH = 0;
    bool mouseDown = false;
    bool minimised = false;
    // Ticks at the end of the last unpaced Show; 0 until there has been one.
    Uint64 lastShow = 0;
    bool vsync = false;
    std::unique_ptr<TextEntry> entry;
    // Scratch copy of the frame for drawing the entry, since the frame itself is const.
    std::vector<std::uint32_t> overlay;

    // Closes the entry before answering, so that an answer may open the next one.
    void Finish(bool confirm) {
        // Moving the entry out leaves the member null, so a Begin called from the answer finds
        // nothing to cancel. Text input stops before the answer too; stopping it afterwards would
        // switch off the input that Begin had just started.
        std::unique_ptr<TextEntry> e = std::move(entry);
        SDL_StopTextInput();
        if (confirm) e->Confirm();
        else e->Cancel();
    }

    // The entry's keys and text; everything else that would reach the scene is held back.
    void Edit(const SDL_Event& e) {
        if (e.type == SDL_TEXTINPUT) {
            entry->Type(e.text.text);
        } else if (e.type == SDL_KEYDOWN) {
            SDL_Keycode key = e.key.keysym.sym;
            bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
            if (key == SDLK_ESCAPE) {
                Finish(false);
            } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                // Finish empties the entry, so nothing after it in this method may use it.
                if (entry->Request().Multiline && !ctrl) entry->NewLine();
                else Finish(true);
            } else if (key == SDLK_BACKSPACE) {
                entry->Backspace();
            } else if (key == SDLK_v && ctrl && SDL_HasClipboardText()) {
                // SDL hands over ownership of the clipboard string, which has to go back through
                // SDL_free.
                char* text = SDL_GetClipboardText();
                entry->Type(text);
                SDL_free(text);
            }
        }
    }

    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order. Handles still null after a partial Open are skipped.
    ~Impl() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string* error) {
    auto fail = [&](const char* what) -> std::unique_ptr<Window> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    // With none of these variables set, Open gives up before starting SDL at all.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        if (error) *error = "no display";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
    // Drivers that show nothing are no display either; there the caller renders headless.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
        // No Impl exists yet to release the subsystem, so it is done by hand here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (error) *error = "no display (video driver " + driver + ")";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_RESIZABLE);
    if (!impl->window) return fail("no window");
    // A renderer with vsync is tried first, then a software one.
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) return fail("no renderer");
    SDL_RendererInfo info;
    // Asking for vsync doesn't guarantee it, so the renderer is asked what it really has; Show
    // does its own pacing otherwise.
    impl->vsync = SDL_GetRendererInfo(impl->renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Window::~Window() = default;

bool Window::Poll(Scene& scene) {
    Input& in = scene.Input();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Quit and window events pass even during an entry, so the window can still be closed,
        // minimised or restored.
        if (impl_->entry && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) {
            impl_->Edit(e);
            continue;
        }
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    impl_->mouseDown = true;
                    in.PointerDown({float(e.button.x), float(e.button.y)});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // A release is passed on only when its press was, so PointerUp never comes without
                // a PointerDown before it.
                if (e.button.button == SDL_BUTTON_LEFT && impl_->mouseDown) {
                    impl_->mouseDown = false;
                    in.PointerUp({float(e.button.x), float(e.button.y)});
                }
                break;
            case SDL_MOUSEMOTION:
                in.PointerMove({float(e.motion.x), float(e.motion.y)});
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                // The position comes from the current mouse state, as the wheel amounts alone
                // don't say where the pointer is.
                SDL_GetMouseState(&x, &y);
                // A flipped wheel reports opposite signs; negating them gives the scene one
                // direction for both kinds.
                float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                in.Wheel({float(x), float(y)}, {sign * e.wheel.x, sign * e.wheel.y});
                break;
            }
            case SDL_KEYDOWN:
                // Key repeats are ignored, so holding Escape counts as one press.
                if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) in.PressBack();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    impl_->minimised = true;
                    scene.Pause();
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && impl_->minimised) {
                    impl_->minimised = false;
                    scene.Resume();
                }
                break;
        }
    }
    int w = 0, h = 0;
    // Read on every poll, so a resize needs no event of its own; the whole window counts as safe
    // area.
    SDL_GetWindowSize(impl_->window, &w, &h);
    scene.Screen().SetSize(w, h);
    scene.Screen().SetSafeArea({0, 0, float(w), float(h)});
    return open;
}

void Window::Show(const Frame& frame) {
    if (impl_->minimised) {
        // Nothing is presented while minimised, so this sleep keeps the caller's loop from
        // spinning.
        SDL_Delay(50);
        return;
    }
    // A streaming texture has a fixed size, so a frame of another size needs a new one.
    if (!impl_->texture || impl_->texW != frame.Width() || impl_->texH != frame.Height()) {
        if (impl_->texture) SDL_DestroyTexture(impl_->texture);
        impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           frame.Width(), frame.Height());
        impl_->texW = frame.Width();
        impl_->texH = frame.Height();
    }
    const void* pixels = frame.Data();
    if (impl_->entry) {
        impl_->overlay.assign(frame.Data(), frame.Data() + static_cast<std::size_t>(frame.Width()) * frame.Height());
        PromptOverlay::Draw(impl_->overlay.data(), frame.Width(), frame.Height(), *impl_->entry);
        pixels = impl_->overlay.data();
    }
    SDL_UpdateTexture(impl_->texture, nullptr, pixels, frame.Stride());
    SDL_RenderClear(impl_->renderer);
    // Null rectangles stretch the whole frame over the whole window.
    SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer);
    if (!impl_->vsync) {
        // No display pacing: hold the frame to about 60 per second.
        Uint64 now = SDL_GetTicks64();
        // A frame arriving 10 ms after the last one waits 6 ms. The time is taken again after the
        // wait, so the next interval starts from there.
        if (impl_->lastShow && now - impl_->lastShow < 16) SDL_Delay(Uint32(16 - (now - impl_->lastShow)));
        impl_->lastShow = SDL_GetTicks64();
    }
}

void Window::Begin(const PromptRequest& request, std::function<void(std::optional<std::string>)> done) {
    // One entry at a time: a new prompt cancels the one still open.
    if (impl_->entry) impl_->Finish(false);
    impl_->entry = std::make_unique<TextEntry>(request, std::move(done));
    // SDL delivers typed characters as text events only after this call.
    SDL_StartTextInput();
}

}  // namespace Tavrel::Platform
