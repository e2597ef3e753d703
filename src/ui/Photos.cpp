#include "ui/Photos.h"

namespace Tavrel::UI {

std::filesystem::path Photos::Cache;

void Photos::Ask(const std::optional<Core::TaskV>&, std::int32_t, Done, bool, std::function<void()>) {}
void Photos::Get(bool, const std::optional<Core::TaskV>&, std::int32_t, Done) {}
std::optional<std::string> Photos::Record(const std::string&, const std::optional<Core::TaskV>&, std::int32_t,
                                          std::string_view) {
    return std::nullopt;
}
Photos::Image Photos::Load(std::string_view, int) { return nullptr; }
void Photos::Delete(std::string_view) {}
int Photos::ExifOrientation(std::string_view) { return 1; }
Photos::Image Photos::Orient(const Image& image, int) { return image; }
Photos::Image Photos::Shrink(const Image& image, int) { return image; }

}  // namespace Tavrel::UI
