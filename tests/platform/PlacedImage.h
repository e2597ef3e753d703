#pragma once

#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Rect.h"
#include "platform/Scene.h"

namespace Tavrel::Platform {

// An image element named "Box" at a rectangle measured from its parent's top-left corner, in units.
inline Image* PlacedImage(Scene& scene, Object* parent, Rect r, Color c) {
    Object* o = scene.Create("Box", parent);
    o->Rt().SetAnchors({0, 1}, {0, 1});
    o->Rt().Pivot = {0, 1};
    o->Rt().Position = {r.X, -r.Y};
    o->Rt().SizeDelta = {r.W, r.H};
    Image* img = o->Add<Image>();
    img->Color = c;
    return img;
}

}  // namespace Tavrel::Platform
