#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Handle.h"
#include "platform/LinearLayout.h"
#include "platform/Object.h"

namespace Tavrel::UI {

class Modal;
using ModalPtr = std::shared_ptr<Modal>;

// One open bottom sheet over a dimmed screen, on the shell's overlay layer; every dialog of the app
// is one. Results reach the caller through callbacks after the sheet has closed, so a callback may
// open the next sheet; dismissing a sheet (scrim, close button, back key) calls nothing.
class Modal : public std::enable_shared_from_this<Modal> {
public:
    using BuildFn = std::function<void(Platform::VerticalLayout* body, const ModalPtr& modal)>;

    // How far the panel reaches below the screen, hiding its lower corners.
    static constexpr float Hidden = 26;
    static constexpr std::int32_t NoDay = std::numeric_limits<std::int32_t>::min();
    static constexpr std::array<std::string_view, 13> BuiltInSounds = {
        "tav_chime",     "tav_bell",       "tav_pop",        "tav_marimba",    "tav_sparkle",
        "tav_kawaii",    "tav_coin",       "tav_voice_nag",  "tav_voice_cheer", "tav_alarm_soft",
        "tav_alarm_classic", "tav_alarm_rise", "tav_voice_wake",
    };

    Platform::Object* Root = nullptr;
    Platform::Object* Panel = nullptr;
    Platform::VerticalLayout* Body = nullptr;

    // The tallest a scrolling body may stand on a canvas of that height; taller content scrolls.
    static float MaxArea(float canvasHeight) { return 0.86f * canvasHeight - 120; }

    // build runs once, with the body and the new sheet, before Sheet returns. Without a shell the
    // sheet is made closed and build does not run.
    static ModalPtr Sheet(std::string_view title, BuildFn build, std::function<void()> onClose = {},
                          bool scroll = true);
    // Safe to call again.
    void Close();
    bool IsClosed() const { return closed_; }
    void OnChanged(std::function<void()> action) { onChanged_ = std::move(action); }
    void Changed();

    static ModalPtr Confirm(std::string_view title, std::string_view text, std::string_view ok,
                            std::function<void()> onOk, bool danger = false);
    static ModalPtr Choose(std::string_view title, const std::vector<std::string>& options, int selected,
                           std::function<void(int)> onPick,
                           const std::optional<std::vector<std::string>>& icons = std::nullopt,
                           const std::optional<std::vector<std::string>>& hints = std::nullopt);
    // The plugin's own text dialog; no sheet. A cancelled dialog calls nothing.
    static void AskText(std::string_view title, std::string_view value, std::function<void(std::string)> onOk,
                        const std::optional<std::string>& hint = std::nullopt, bool multiline = false, int max = 120,
                        bool number = false, bool password = false);
    static ModalPtr PickIcon(std::string_view title, std::string_view current, Platform::Color color,
                             std::function<void(std::string)> onPick,
                             const std::optional<std::vector<std::string>>& icons = std::nullopt);
    static ModalPtr PickColor(std::string_view title, std::string_view current,
                              std::function<void(std::string)> onPick);
    static ModalPtr PickNumber(std::string_view title, int value, int min, int max, int step,
                               std::function<std::string(int)> format, std::function<void(int)> onPick);

    // A minute of the day, 0..1439.
    static ModalPtr PickTime(std::string_view title, int minute, std::function<void(int)> onPick);
    // A day number; NoDay for "none".
    static ModalPtr PickDate(std::string_view title, std::int32_t day, std::function<void(std::int32_t)> onPick,
                             bool allowNone = false, std::int32_t minDay = NoDay, bool calendar = false);
    // The empty text is the app's default sound, "default" the system's, else a built-in id or a
    // content address from the system picker.
    static ModalPtr PickSound(std::string_view title, const std::optional<std::string>& current, bool loud,
                              std::function<void(std::string)> onPick, bool allowAppDefault = true);
    static void SoundRow(Platform::VerticalLayout* body, const ModalPtr& modal, std::string_view id,
                         std::string_view name, const std::optional<std::string>& current, bool loud,
                         std::function<void(std::string)> onPick);

private:
    Modal() = default;

    std::function<void()> onClose_;
    std::function<void()> onChanged_;
    bool closed_ = false;
    Platform::Handle<Platform::Object> root_;
};

}  // namespace Tavrel::UI
