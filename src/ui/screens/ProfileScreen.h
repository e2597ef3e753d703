#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "core/Json.h"
#include "platform/Texture.h"
#include "ui/View.h"

namespace Tavrel::UI {

// What the service shows publicly about the user: username, picture (a preset, the sign-in
// account's or an uploaded photo), whether the user is on the leaderboard and the city page is
// public; beside them the city's name (a local setting) and the private partner link. Every
// change goes to the service at once and the screen shows its answer.
class ProfileScreen : public View {
public:
    // The side, in pixels, an uploaded picture is brought down to.
    static constexpr int PictureSide = 512;
    static constexpr int PictureQuality = 86;
    static constexpr int MaxUsername = 20;
    static constexpr int MaxCityName = 30;
    // The partner link is shown whole: a cut address could not be read back by the friend.
    static constexpr std::size_t MaxLink = 2048;

    std::string Title() const override;
    void OnShow() override;
    void Build(Platform::Object* body) override;

    // Sends one change of the profile ({"username": ...}, {"avatar": ...}, {"board": ...} or
    // {"public": ...}); ignored while another is under way.
    void Save(Core::MapPtr change);
    // Picks a photo from the gallery and uploads its centred square as the picture.
    void Upload();
    static void Partner();

    // The centred square of a picture file's bytes, upright, no larger than PictureSide and
    // opaque; none when the bytes are not a picture within the photo bounds.
    static std::shared_ptr<Platform::Texture> Square(std::string_view bytes);

    bool Busy() const { return busy_; }

private:
    void Identity(Platform::Object* column);
    void Pictures(Platform::Object* column);
    void Public(Platform::Object* column);
    static void CityAndPartner(Platform::Object* column);
    void Uploaded(const std::string& path);

    bool busy_ = false;
    // Answers that come after the screen has gone find this expired.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Tavrel::UI
