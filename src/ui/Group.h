#pragma once

#include "platform/Align.h"
#include "platform/Object.h"

namespace Tavrel::UI {

// A layout group on an element that sizes its children from their layout sizes, as every group
// of the toolkit does; spare width goes to them only with expandWidth, spare height never.
template <class G>
G* Group(Platform::Object* o, Platform::Padding padding, float spacing, Platform::Align align, bool expandWidth,
         bool reverse = false) {
    auto* g = o->Add<G>();
    g->Padding = padding;
    g->Spacing = spacing;
    g->ChildAlignment = align;
    g->ControlWidth = g->ControlHeight = true;
    g->ExpandWidth = expandWidth;
    g->ExpandHeight = false;
    g->Reverse = reverse;
    return g;
}

}  // namespace Tavrel::UI
