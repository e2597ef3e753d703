#pragma once

#include <string_view>

#include "ui/View.h"

namespace Tavrel::UI {

// The app's logo, name, tagline and version, the service's pages and the credits.
class AboutScreen : public View {
public:
    void Build(Platform::Object* body) override;

    static constexpr std::string_view Version = "1.2.0";
};

}  // namespace Tavrel::UI
