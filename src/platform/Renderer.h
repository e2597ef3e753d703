#pragma once

#include "platform/Affine.h"
#include "platform/Color.h"
#include "platform/Rect.h"

namespace Tavrel::Platform {

class Canvas;
class Frame;
class Object;
class Painter;
class Scene;

// Draws the scene's canvases (lowest SortOrder first) through a painter: every active element in
// tree order, parents under children, with clip masks and fade groups applied; graphics wholly
// outside the clip are skipped.
class Renderer {
public:
    explicit Renderer(Painter& painter) : painter_(painter) {}

    void Draw(Scene& scene, Frame& target, Color clear);
    // Graphics drawn in the last frame.
    int Drawn() const { return drawn_; }

private:
    void Walk(Object& o, const Affine& parentXf, const Rect& parentRect, float alpha, const Rect& clip, float ppu);

    Painter& painter_;
    int drawn_ = 0;
};

}  // namespace Tavrel::Platform
