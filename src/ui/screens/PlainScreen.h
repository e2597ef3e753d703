#pragma once

#include <string>
#include <string_view>

#include "ui/View.h"

namespace Tavrel::UI {

// A screen that shows only its title under a header: what a screen shows until it is built.
class PlainScreen : public View {
public:
    explicit PlainScreen(std::string titleKey, bool back) : key_(std::move(titleKey)), back_(back) {}

    std::string Title() const override;
    void Build(Platform::Object* body) override;

private:
    std::string key_;
    bool back_;
};

}  // namespace Tavrel::UI
