#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "platform/Component.h"
#include "ui/Photos.h"

namespace Tavrel::UI {

// Decodes the gallery's thumbnails a few per frame, in the order the cells asked for them, so a
// large gallery opens without a long first frame. Lives on the gallery screen's root; the screen
// clears the queue on every redraw and asks again for the cells it built.
class ThumbLoader : public Platform::Component {
public:
    using Callback = std::function<void(const Photos::Image&)>;
    static constexpr int PerFrame = 2;

    void Want(std::string id, Callback callback);
    void Clear() { queue_.clear(); }
    int Waiting() const { return static_cast<int>(queue_.size()); }

protected:
    void Update() override;

private:
    std::deque<std::pair<std::string, Callback>> queue_;
};

}  // namespace Tavrel::UI
