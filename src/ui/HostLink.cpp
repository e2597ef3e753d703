#include "ui/HostLink.h"

#include <memory>

#include "app/App.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "ui/Confetti.h"
#include "ui/Fade.h"
#include "ui/FloatUp.h"
#include "ui/Modal.h"
#include "ui/Pop.h"
#include "ui/Shell.h"
#include "ui/Spin.h"
#include "ui/Toast.h"

namespace Tavrel::UI {

namespace {

Platform::Object* ShellLayer() { return Shell::I ? Shell::I->FxLayer : nullptr; }

void ShellToast(std::string_view text, std::string_view icon, Platform::Color color) {
    UI::Toast::Show(text, icon, color);
}

void Burst(int count) { UI::Confetti::Burst(count); }

template <class Animator>
void Put(Platform::Object* element) {
    if (element) element->Add<Animator>();
}

void Fading(Platform::Object* element, float life) {
    if (!element) return;
    element->Add<UI::Fade>()->Life = life;
}

void ShellSheet(std::string_view title, bool scroll, HostLink::Build build) {
    Modal::Sheet(
        title,
        [build = std::move(build)](Platform::VerticalLayout* body, const ModalPtr& modal) {
            std::weak_ptr<Modal> sheet = modal;
            build(&body->Owner(), [sheet] {
                if (auto m = sheet.lock()) m->Close();
            });
        },
        {}, scroll);
}

}  // namespace

std::function<Platform::Object*()> HostLink::FxLayer = ShellLayer;
std::function<void(std::string_view, std::string_view, Platform::Color)> HostLink::Toast = ShellToast;
std::function<void(int)> HostLink::Confetti = Burst;
HostLink::Element HostLink::FloatUp = Put<UI::FloatUp>;
HostLink::Element HostLink::Spin = Put<UI::Spin>;
HostLink::Element HostLink::Pop = Put<UI::Pop>;
std::function<void(Platform::Object*, float)> HostLink::Fade = Fading;
std::function<void(std::string_view, bool, HostLink::Build)> HostLink::Sheet = ShellSheet;

Core::Db* HostLink::Db() { return Use.Db ? Use.Db : App::I() ? &App::Db() : nullptr; }
Core::Engine* HostLink::Engine() { return Use.Engine ? Use.Engine : App::I() ? &App::Engine() : nullptr; }
Core::Clock* HostLink::Clock() { return Use.Clock ? Use.Clock : App::I() ? &App::Clock() : nullptr; }
Tavrel::Sync* HostLink::Sync() { return Use.Sync ? Use.Sync : App::I() ? &App::SyncService() : nullptr; }
Platform::Prefs* HostLink::Prefs() { return Use.Prefs ? Use.Prefs : App::I() ? &App::Prefs() : nullptr; }

double HostLink::Now() {
    if (Use.Time) return Use.Time->Now();
    return App::I() ? App::I()->Scene().Time().Now() : 0;
}

void HostLink::Reset() {
    Use = {};
    FxLayer = ShellLayer;
    Toast = ShellToast;
    Confetti = Burst;
    FloatUp = Put<UI::FloatUp>;
    Spin = Put<UI::Spin>;
    Pop = Put<UI::Pop>;
    Fade = Fading;
    Sheet = ShellSheet;
}

}  // namespace Tavrel::UI
