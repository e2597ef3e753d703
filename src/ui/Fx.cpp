#include "ui/Fx.h"

#include "rules/SeededRandom.h"

namespace Tavrel::UI {

std::shared_ptr<Core::Random> Fx::Rng = std::make_shared<Core::SeededRandom>();

void Fx::Show(const std::vector<Core::Reaction>&) {}
void Fx::Float(std::string_view) {}
void Fx::Celebrate(const Core::Reaction&) {}
std::string Fx::BadgeIcon(std::string_view) { return "medal"; }

}  // namespace Tavrel::UI
