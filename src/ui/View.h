#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/LinearLayout.h"
#include "platform/Object.h"

namespace Tavrel::UI {

class Shell;

// A screen: built in code into the root the shell gives it, rebuilt from the records on every data
// change. Made by whoever opens it and owned by the shell's stack from Push until it is popped.
class View {
public:
    View() = default;
    virtual ~View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Set by Shell::Push: the shell first, then the root; the root dies when the screen leaves.
    Platform::Object* Root = nullptr;
    UI::Shell* Shell = nullptr;

    virtual std::string Title() const { return {}; }
    virtual bool IsTabRoot() const { return false; }
    virtual bool RedrawOnChange() const { return true; }
    virtual std::optional<std::string> Tab() const { return std::nullopt; }
    virtual void Build(Platform::Object* body) = 0;
    // Once, right after the first Build on push.
    virtual void OnShow() {}
    // When the screen is popped or the stack is cleared.
    virtual void OnHide() {}
    // True when the screen handled the back key itself.
    virtual bool OnBack() { return false; }

    // The class name without its namespace ("TodayScreen"): the name of the root, and how the
    // shell tells the wizard and the account screen apart.
    virtual std::string Name() const;

    // The 56-high header row: back button (or a spacer) and the bold title; screens may add
    // buttons after the title.
    Platform::HorizontalLayout* Header(Platform::Object* body, std::string_view title, bool back = true);
    // The scroll content column below the header (or filling the root without one).
    Platform::VerticalLayout* Body(Platform::Object* body, bool withHeader = true, float spacing = 12);
    // Builds the screen again from scratch, keeping only the scroll position.
    void Redraw();
};

}  // namespace Tavrel::UI
