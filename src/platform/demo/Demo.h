#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Sprite.h"

namespace Tavrel::Platform {

class FadeGroup;
class Image;
class Object;
class Scene;

// A scene that exercises the whole platform: a header row, a row of tiles, a split row with a
// column, a radial ring and a counter-clockwise meter, two grids filled in different directions,
// labels in four scripts with styles, a wrapped paragraph and an
// ellipsis, a clipped scroll list of English and Persian rows longer than its view, and a sheet that fades in over everything. The
// component sits on the canvas, keeps the safe area applied and answers the back key.
class Demo : public Component {
public:
    static Demo& Build(Platform::Scene& scene, int rows = 20);
    // The app's fonts, from the staged resources of the build, unless a default font is set.
    static void LoadFonts();

    // What happened, oldest first: "open", "close", "row 3", "cell A2", "back", "exit".
    std::vector<std::string> Events;
    int Exits = 0;
    Object* Sheet = nullptr;
    Image* Ring = nullptr;
    FadeGroup* SheetFade = nullptr;

    void OpenSheet();
    void CloseSheet();
    bool SheetOpen() const;

    // Drawn sprites: a rounded box with 48-pixel corners, and a disc.
    static std::shared_ptr<Sprite> Round();
    static std::shared_ptr<Sprite> Circle();

protected:
    void Update() override;

private:
    Object* safe_ = nullptr;
};

}  // namespace Tavrel::Platform
