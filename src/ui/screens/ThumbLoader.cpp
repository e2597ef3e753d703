/*
 * Works through queued thumbnail requests from the front, a limited number per update, and hands
 * each loaded image to its callback.
 */
#include "ui/screens/ThumbLoader.h"

#include "core/Sink.h"
#include "ui/screens/PhotosScreen.h"

namespace Tavrel::UI {

void ThumbLoader::Want(std::string id, Callback callback) { queue_.emplace_back(std::move(id), std::move(callback)); }

void ThumbLoader::Update() {
    for (int i = 0; i < PerFrame && !queue_.empty(); ++i) {
        // The entry leaves the queue before it is used, so a failed photo is not tried again and a
        // callback may change the queue.
        auto [id, callback] = std::move(queue_.front());
        queue_.pop_front();
        Photos::Image image;
        try {
            image = PhotosScreen::Thumb(id);
        } catch (...) {
            Core::Sink::Swallowed("ThumbLoader.Thumb");
        }
        // A photo that cannot be loaded keeps its cell's placeholder.
        if (!image || !callback) continue;
        try {
            callback(image);
        } catch (...) {
            Core::Sink::Swallowed("ThumbLoader.Callback");
        }
    }
}

}  // namespace Tavrel::UI
