#include "ui/Modal.h"

namespace Tavrel::UI {

ModalPtr Modal::Sheet(std::string_view, BuildFn, std::function<void()>, bool) { return nullptr; }
void Modal::Close() {}
void Modal::Changed() {}
ModalPtr Modal::Confirm(std::string_view, std::string_view, std::string_view, std::function<void()>, bool) {
    return nullptr;
}
ModalPtr Modal::Choose(std::string_view, const std::vector<std::string>&, int, std::function<void(int)>,
                       const std::optional<std::vector<std::string>>&, const std::optional<std::vector<std::string>>&) {
    return nullptr;
}
void Modal::AskText(std::string_view, std::string_view, std::function<void(std::string)>,
                    const std::optional<std::string>&, bool, int, bool, bool) {}
ModalPtr Modal::PickIcon(std::string_view, std::string_view, Platform::Color, std::function<void(std::string)>,
                         const std::optional<std::vector<std::string>>&) {
    return nullptr;
}
ModalPtr Modal::PickColor(std::string_view, std::string_view, std::function<void(std::string)>) { return nullptr; }
ModalPtr Modal::PickNumber(std::string_view, int, int, int, int, std::function<std::string(int)>,
                           std::function<void(int)>) {
    return nullptr;
}
ModalPtr Modal::PickTime(std::string_view, int, std::function<void(int)>) { return nullptr; }
ModalPtr Modal::PickDate(std::string_view, std::int32_t, std::function<void(std::int32_t)>, bool, std::int32_t, bool) {
    return nullptr;
}
ModalPtr Modal::PickSound(std::string_view, const std::optional<std::string>&, bool, std::function<void(std::string)>,
                          bool) {
    return nullptr;
}
void Modal::SoundRow(Platform::VerticalLayout*, const ModalPtr&, std::string_view, std::string_view,
                     const std::optional<std::string>&, bool, std::function<void(std::string)>) {}

}  // namespace Tavrel::UI
