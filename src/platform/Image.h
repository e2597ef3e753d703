#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/Graphic.h"
#include "platform/LayoutSource.h"
#include "platform/Sprite.h"
#include "platform/Vec2.h"

namespace Tavrel::Platform {

// Draws a sprite, tinted by Color, into the element's rectangle; without a sprite, the colour.
// Sliced keeps the sprite's borders at their size (pixels per unit times the multiplier) and
// stretches the rest; Filled draws a share (FillAmount): radial, starting at the top, clockwise or
// not, or vertical, rising from the bottom. Preferred size: the sprite's size in units, or for sliced images its borders.
class Image : public Graphic, public LayoutSource {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Radial, Vertical };

    std::shared_ptr<Platform::Sprite> Sprite;
    Platform::Image::Type Kind = Type::Simple;
    bool PreserveAspect = false;
    bool FillCenter = true;
    float PixelsPerUnitMultiplier = 1;
    float FillAmount = 1;
    bool FillClockwise = true;
    FillMethod Fill = FillMethod::Radial;
    // Boxes given by their insets from the rectangle's edges, in units, that an opaque element
    // drawn next covers while the image is drawn whole (no fade): drawing may leave them out.
    struct Insets {
        float Left = 0, Bottom = 0, Right = 0, Top = 0;
    };
    std::vector<Insets> Hidden;

    // For a sliced image that covers its rectangle with opaque pixels everywhere but in its
    // corner boxes (centre filled, opaque colour, sprite opaque between its corners): the corner
    // boxes' sizes in units at their full size; otherwise nothing.
    std::optional<Insets> OpaqueBetweenCorners(float referencePpu) const;

    void Draw(const DrawContext& ctx) const override;
    float MinSize(int) const override { return 0; }
    float PreferredSize(int axis) const override;

    // The region of the rectangle that a radial fill covers (a polygon; empty for none).
    static std::vector<Vec2> RadialPolygon(const Rect& r, float amount, bool clockwise);
    // The lower share of the rectangle (y grows upwards).
    static std::vector<Vec2> VerticalPolygon(const Rect& r, float amount);

private:
    Rect Fitted(const Rect& r) const;
    void DrawSliced(const DrawContext& ctx, Platform::Color tint) const;
    float UnitsPerPixel(float referencePpu, bool multiplied) const;
};

}  // namespace Tavrel::Platform
