#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "ui/Art.h"

namespace Tavrel::UI {

// A toast as it stands on the effects layer: its text and its icon, named from the icons the
// test expects ("?" for any other), with the icon's colour.
struct ShownToast {
    std::string Text;
    std::string Icon = "?";
    Platform::Color Tint;
};

// The live toasts under fx, oldest first.
inline std::vector<ShownToast> ToastsOn(const Platform::Object* fx, std::initializer_list<const char*> icons) {
    std::vector<ShownToast> out;
    for (int i = 0; fx && i < fx->ChildCount(); ++i) {
        const Platform::Object* t = fx->Child(i);
        if (t->Destroyed() || t->Name() != "Toast") continue;
        ShownToast shown;
        for (int j = 0; j < t->ChildCount(); ++j) {
            if (auto* l = t->Child(j)->Get<Platform::Label>()) shown.Text = l->Value;
            if (auto* img = t->Child(j)->Get<Platform::Image>())
                for (const char* name : icons)
                    if (img->Sprite == Art::Icon(name)) {
                        shown.Icon = name;
                        shown.Tint = img->Color;
                    }
        }
        out.push_back(shown);
    }
    return out;
}

}  // namespace Tavrel::UI
