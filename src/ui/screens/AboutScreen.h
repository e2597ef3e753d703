#pragma once

#include "ui/View.h"

namespace Tavrel::UI {

// The app's logo, name, tagline and version, the service's pages and the credits.
class AboutScreen : public View {
public:
    void Build(Platform::Object* body) override;
};

}  // namespace Tavrel::UI
