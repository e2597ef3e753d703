#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Rect.h"
#include "ui/View.h"

namespace Tavrel::Core {
class TaskV;
}

namespace Tavrel::UI {

class Modal;

// The one navigation host: the drawing frame (background, safe area, content, tab bar, effects
// and sheet layers), the screen stack and current tab, the back key, the redraw on data changes,
// the open sheets, and the host's requests (home, wizard, account, notification taps).
class Shell : public Platform::Component {
public:
    static inline Shell* I = nullptr;

    static constexpr std::array<std::string_view, 5> TabIds = {"today", "tasks", "focus", "vessa", "more"};
    static constexpr std::array<std::string_view, 5> TabIcons = {"sun", "list-checks", "building-2", "shield-check",
                                                                 "sliders-horizontal"};
    static constexpr float TabHeight = 64;

    // Readable by all, set by the shell only.
    Platform::Object* Canvas = nullptr;
    Platform::Object* Safe = nullptr;
    Platform::Object* Content = nullptr;
    Platform::Object* FxLayer = nullptr;
    Platform::Object* Overlay = nullptr;

    // The scene object "Shell" under the parent, with its frame built; the one shell from then on.
    static Shell* Create(Platform::Object* parent);

    void Push(std::unique_ptr<View> screen, bool animate = true);
    void Pop();
    void SwitchTab(std::string_view tab);
    void Back();
    View* Top() const { return stack_.empty() ? nullptr : stack_.back().get(); }

    void ShowHome();
    void ShowOnboarding();
    void ShowAccount();
    void OpenFromNotification(std::string_view kind, std::string_view taskId, std::string_view day);
    void AskPhotoLater(const Core::TaskV& task, std::int32_t day);
    void Rebuild();

    // The open-sheet list; only Modal calls these.
    void Opened(const std::shared_ptr<Modal>& modal);
    void Closed(const Modal* modal);

    static std::unique_ptr<View> RootFor(std::string_view tab);

    void ClearStack();
    void DrawTabs();
    void BuildFrame();
    void ApplySafeArea();
    // The handler of App.Changed.
    void OnChanged();
    static bool BackPressed();

    const std::string& CurrentTab() const { return tab_; }
    int Depth() const { return static_cast<int>(stack_.size()); }
    const std::vector<std::unique_ptr<View>>& Stack() const { return stack_; }
    const std::vector<std::shared_ptr<Modal>>& Modals() const { return modals_; }
    Platform::Object* Tabs() const { return tabs_; }
    // The canvas size in its units (420 wide).
    float CanvasHeight() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ShowTabsFor(const View& top);

    Platform::Object* tabs_ = nullptr;
    Platform::Image* bg_ = nullptr;
    std::vector<std::unique_ptr<View>> stack_;
    std::string tab_ = "today";
    Platform::Rect lastSafe_{};
    std::vector<std::shared_ptr<Modal>> modals_;
};

}  // namespace Tavrel::UI
