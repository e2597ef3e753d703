#pragma once

#include <string>
#include <string_view>

namespace Tavrel::Core {

// One line the mascot can say: its id names the text "line." + id and the clip "Voice/" + id; the
// pose and face pick the picture shown while it is said.
class Line {
public:
    Line(std::string_view id, std::string_view pose, std::string_view face) : Id(id), Pose(pose), Face(face) {}

    const std::string Id;
    const std::string Pose;
    const std::string Face;
};

}  // namespace Tavrel::Core
