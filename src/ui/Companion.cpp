#include "ui/Companion.h"

#include "rules/SeededRandom.h"
#include "ui/CompanionView.h"

namespace Tavrel::UI {

std::vector<Platform::Handle<CompanionView>> Companion::Views;
std::shared_ptr<Core::Random> Companion::Rng = std::make_shared<Core::SeededRandom>();

void Companion::Say(std::string_view, bool) {}
void Companion::Greet(bool) {}
bool Companion::On() { return true; }
std::string Companion::TimeOfDayLine() { return "morning_1"; }
std::string Companion::TapLine() { return "tap_1"; }
std::string Companion::Frame(std::string_view, std::string_view) { return "idle_happy"; }
void Companion::Register(CompanionView*) {}
void Companion::Unregister(CompanionView*) {}

void Companion::Reset() {
    Views.clear();
    lastSaid_ = -100;
    lastLine_.clear();
}

}  // namespace Tavrel::UI
