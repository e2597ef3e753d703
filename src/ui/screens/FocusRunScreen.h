#pragma once

#include <cstdint>
#include <string_view>

#include "core/FocusV.h"
#include "core/Json.h"
#include "ui/View.h"

namespace Tavrel::UI {

// One running focus session: the building rising as the time passes, the countdown, the task
// and room it is for, and the give-up button. The session ends here, done when the time is up,
// failed when the user gives up or (in strict mode) leaves the app for too long.
class FocusRunScreen : public View {
public:
    // The planned end of the session on screen, Unix ms; 0 when none. Read by the host's replan.
    static inline std::int64_t EndAt = 0;
    // People in the session's room by the service's last start reply; -1 without one.
    static inline std::int32_t RoomCount = -1;

    explicit FocusRunScreen(Core::FocusV session);

    // The start request's reply, whether it succeeded or not.
    static void TakeLive(const Core::MapPtr& reply);
    // Tells the service that this device's session started or ended; never repeated, and what
    // it answers is not shown.
    static void PostStart(const Core::FocusV& session);
    // The session's start plus its minutes.
    static std::int64_t PlannedEnd(const Core::FocusV& session);

    const Core::FocusV& Session() const { return f_; }
    bool Closed() const { return closed_; }

    bool RedrawOnChange() const override { return false; }
    std::string Title() const override;
    void Build(Platform::Object* body) override;
    bool OnBack() override;
    void OnHide() override;

    void GiveUp();
    void Finish();
    void Fail(std::string_view why);

private:
    static void PostEnd(bool done);
    void Close();

    Core::FocusV f_;
    bool closed_ = false;
};

}  // namespace Tavrel::UI
