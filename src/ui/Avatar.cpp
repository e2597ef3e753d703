/*
 * Builds a round profile picture under a parent from a preset sprite or a picture fetched by
 * address. A preset that loads finishes the work at once. Otherwise a hidden photo and a visible
 * user icon are both created, and the answer from the sync service swaps them.
 */
#include "ui/Avatar.h"

#include <string>

#include "app/App.h"
#include "app/Sync.h"
#include "platform/Handle.h"
#include "platform/Image.h"
#include "platform/RawImage.h"
#include "platform/ShapeMask.h"
#include "ui/Art.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using Platform::Object;

Object* Avatar::Draw(Object* parent, std::string_view preset, std::string_view url, float size) {
    Platform::Image* circle = UIX::Img(parent, Art::Circle(), Theme::Soft(Theme::Accent, 0.18f), "Avatar");
    Object* c = &circle->Owner();
    UIX::Fixed(c, size, size);
    c->Rt().SizeDelta = {size, size};
    c->Add<Platform::ShapeMask>();

    // A preset whose sprite does not load falls through to the address and the icon.
    if (!preset.empty()) {
        if (auto face = Art::Load("Avatars/" + std::string(preset))) {
            UIX::Stretch(&UIX::Img(c, face, Platform::Color::White(), "Face")->Owner());
            return c;
        }
    }
    Object* photo = UIX::Stretch(UIX::New("Photo", c));
    auto* raw = photo->Add<Platform::RawImage>();
    raw->RaycastTarget = false;
    photo->SetActive(false);
    Platform::Image* user = UIX::Img(c, Art::Icon("user"), Theme::Accent, "User");
    user->PreserveAspect = true;
    Object* u = &user->Owner();
    u->Rt().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    u->Rt().SizeDelta = {size * 0.5f, size * 0.5f};

    // Without a running app there is no service to ask, so the icon stays.
    if (!App::I()) return c;
    // The picture may come long after this row was rebuilt away: handles tell.
    Platform::Handle<Object> photoRef = photo->Ref(), userRef = u->Ref();
    App::SyncService().Picture(std::string(url), [photoRef, userRef](const Sync::TexturePtr& texture) {
        Object* p = photoRef.Get();
        // A failed fetch or a destroyed photo ends here, leaving any icon still on screen as it
        // was.
        if (!texture || !p) return;
        auto* image = p->Get<Platform::RawImage>();
        image->Texture = texture;
        image->UvRect = UIX::CentredSquare(texture->Width(), texture->Height());
        p->SetActive(true);
        // The icon has its own handle and is checked separately, since the test above covers only
        // the photo.
        if (Object* icon = userRef.Get()) icon->SetActive(false);
    });
    return c;
}

}  // namespace Tavrel::UI
