#include "ui/CompanionView.h"

namespace Tavrel::UI {

CompanionView* CompanionView::Create(Platform::Object*, float, bool) { return nullptr; }
void CompanionView::SetRest(std::string_view, std::string_view) {}
void CompanionView::Speak(const Core::Line&, std::string_view, double) {}
void CompanionView::Show(std::string_view) {}
void CompanionView::SayWords(std::string_view, double) {}
void CompanionView::OnEnable() {}
void CompanionView::OnDisable() {}
void CompanionView::OnDestroy() {}
void CompanionView::Update() {}

}  // namespace Tavrel::UI
