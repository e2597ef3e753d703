#include "ui/Shell.h"

#include "core/TaskV.h"
#include "ui/Modal.h"

namespace Tavrel::UI {

Shell* Shell::Create(Platform::Object*) { return nullptr; }
void Shell::Push(std::unique_ptr<View>, bool) {}
void Shell::Pop() {}
void Shell::SwitchTab(std::string_view) {}
void Shell::Back() {}
void Shell::ShowHome() {}
void Shell::ShowOnboarding() {}
void Shell::ShowAccount() {}
void Shell::OpenFromNotification(std::string_view, std::string_view, std::string_view) {}
void Shell::AskPhotoLater(const Core::TaskV&, std::int32_t) {}
void Shell::Rebuild() {}
void Shell::Opened(const std::shared_ptr<Modal>&) {}
void Shell::Closed(const Modal*) {}
std::unique_ptr<View> Shell::RootFor(std::string_view) { return nullptr; }
void Shell::ClearStack() {}
void Shell::DrawTabs() {}
void Shell::BuildFrame() {}
void Shell::ApplySafeArea() {}
void Shell::OnChanged() {}
bool Shell::BackPressed() { return false; }
float Shell::CanvasHeight() const { return 900; }
void Shell::Update() {}
void Shell::OnDestroy() {}
void Shell::ShowTabsFor(const View&) {}

}  // namespace Tavrel::UI
