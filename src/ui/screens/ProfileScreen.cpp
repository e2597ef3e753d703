/*
 * Draws the user's service profile as a column of cards and sends each change to the service as it
 * is made. Build reads the profile held by Sync; until the account is approved, a sign-in card
 * takes the place of the rest. The username, picture and switch controls end in Save, while a
 * gallery photo goes through Upload, Uploaded and Square to an avatar call of its own. Answers can
 * arrive after the screen has gone, so those callbacks hold a weak copy of life_ and test it
 * before touching the screen. The city name and partner link bypass Save.
 */
#include "ui/screens/ProfileScreen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/App.h"
#include "app/Native.h"
#include "app/Sync.h"
#include "core/J.h"
#include "loc/Loc.h"
#include "loc/Text.h"
#include "platform/Browser.h"
#include "platform/Clipboard.h"
#include "platform/Decoder.h"
#include "platform/Image.h"
#include "platform/Uri.h"
#include "ui/Art.h"
#include "ui/Avatar.h"
#include "ui/Modal.h"
#include "ui/Photos.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/SignInCard.h"
#include "ui/screens/Typed.h"

namespace Tavrel::UI {

using Core::J;
using Core::Json;
using Core::Loc;
using Core::MapPtr;
using Platform::Align;
using Platform::Object;
using Platform::Texture;

namespace fs = std::filesystem;

namespace {

Object* O(Platform::LayoutGroup* group) { return &group->Owner(); }

// Culture-invariant: only ASCII letters change, as in the service's own addresses.
std::string Lower(std::string text) {
    // The bytes of a multi-byte UTF-8 character all lie outside A to Z, so such characters pass
    // through whole.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The error word's own text when it has one.
std::string ErrorText(const std::string& word) {
    // The word not_an_image gives the key pf.err.not_an_image. An empty word, or one without a
    // text, falls back to pf.err.other, so an unknown error word is not shown raw.
    std::string key = "pf.err." + word;
    return !word.empty() && Core::Text::Has(key) ? Loc::T(key) : Loc::T("pf.err.other");
}

void Warn(const std::string& text) { Toast::Show(text, "triangle-alert", Theme::Warn); }

// The picked file's bytes; none when it is missing, empty, beyond the photo bound or unreadable.
std::optional<std::string> ReadPicked(const std::string& path) {
    // This overload reports a file system failure through ec and returns false instead of
    // throwing, which matters because the test stands outside the try.
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return std::nullopt;
    try {
        return Photos::ReadBounded(path, Photos::MaxBytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

MapPtr One(std::string_view key, Json value) {
    // A new map for each call, since Save adds a key of its own to the map it is given.
    MapPtr m = Json::NewMap();
    m->Set(key, std::move(value));
    return m;
}

}  // namespace

std::string ProfileScreen::Title() const { return Loc::T("pf.title"); }

void ProfileScreen::OnShow() {
    if (App::I()) App::SyncService().Refresh(nullptr);
}

void ProfileScreen::Build(Object* body) {
    Header(body, Title(), true);
    Object* column = O(Body(body, true, 12));
    // The header and column already exist here, so without an app the screen still has its title.
    // Everything below needs the app's services.
    if (!App::I()) return;
    if (App::SyncService().Status != Sync::State::Approved) {
        SignInCard::Draw(column, Loc::T("pf.signIn"), "user");
        return;
    }
    Identity(column);
    Pictures(column);
    Public(column);
    CityAndPartner(column);
}

// Draws the avatar, the name and the field that edits it. The prompt opens with the username as
// the service gave it, read again at the tap, while the labels show its Plain form.
void ProfileScreen::Identity(Object* column) {
    Sync& sync = App::SyncService();
    Platform::VerticalLayout* layout = UIX::Card(column, 18, 10, Theme::Card, true);
    layout->ChildAlignment = Align::UpperCenter;
    Object* card = O(layout);
    card->SetName("Identity");
    const MapPtr& profile = sync.Profile;
    // In a row of its own: the card would stretch the circle over its whole width.
    Platform::HorizontalLayout* face = UIX::Row(card, 0, std::nullopt, "Face");
    face->ChildAlignment = Align::MiddleCenter;
    Avatar::Draw(O(face), J::Str(profile, "avatar"), J::Str(profile, "avatarUrl"), 96);
    // The username is the service's text: no tag may open in it.
    std::string name = Sync::Plain(sync.Username());
    UIX::Label(card, sync.HasProfile() ? name : Loc::T("pf.noName"), 20, Theme::Ink, true, Align::MiddleCenter);
    UIX::Field(
        card, Loc::T("pf.username"), name,
        [this] {
            Modal::AskText(
                Loc::T("pf.username"), App::SyncService().Username(),
                [this](std::string text) { Save(One("username", Typed::Trim(text))); }, Loc::T("pf.usernameHint"), false,
                MaxUsername);
        },
        "pen-line", Loc::T("pf.usernameRule"));
}

void ProfileScreen::Pictures(Object* column) {
    // Compared with the preset ids below; a value that is not among them leaves the grid without a
    // ring.
    std::string current = J::Str(App::SyncService().Profile, "avatar");
    Object* card = O(UIX::Card(column, 14, 8, Theme::Card, true));
    card->SetName("Pictures");
    UIX::CardHead(card, Loc::T("pf.picture"), "image", Theme::Violet);
    Object* grid = O(UIX::Grid(card, {72, 72}, {10, 10}, 4, "Presets"));
    for (std::string_view id : Avatar::Presets) {
        Object* cell = UIX::New("Preset", grid);
        // The ring lies behind the picture, so it shows as a band around it.
        if (id == current) {
            Platform::Image* ring = UIX::Img(cell, Art::Ring(), Theme::Accent, "On");
            ring->Owner().Rt().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            // The ring spans the 72-unit cell and the picture 64, so (72 - 64) / 2 = 4 units of
            // ring show on each side.
            ring->Owner().Rt().SizeDelta = {72, 72};
        }
        Object* circle = Avatar::Draw(cell, id, {}, 64);
        circle->Rt().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // A clear target over the whole cell, so a tap anywhere in it picks the picture.
        cell->Add<Platform::Image>()->Color = Platform::Color::Clear();
        UIX::Tap(cell, [this, id] { Save(One("avatar", std::string(id))); });
    }
    // The two buttons share the row's width equally.
    Object* buttons = O(UIX::Row(card, 8, std::nullopt, "Buttons"));
    Platform::Button* google = UIX::Button(buttons, Loc::T("pf.google"), [this] { Save(One("avatar", std::string("google"))); },
                                           BtnStyle::Soft, "user", 40, 13);
    Platform::Button* upload = UIX::Button(buttons, Loc::T("pf.upload"), [this] { Upload(); }, BtnStyle::Soft, "upload", 40, 13);
    for (Platform::Button* b : {google, upload}) UIX::Size(&b->Owner(), 0, -1, 1);
    UIX::Label(card, Loc::T("pf.pictureRule"), 12, Theme::Muted);
}

void ProfileScreen::Public(Object* column) {
    Sync& sync = App::SyncService();
    const MapPtr& profile = sync.Profile;
    // A profile without these keys counts as listed and public, so both switches then start on.
    bool listed = J::Bool(profile, "board", true), open = J::Bool(profile, "public", true);
    Object* card = O(UIX::Card(column, 14, 8, Theme::Card, true));
    card->SetName("Public");
    UIX::CardHead(card, Loc::T("pf.public"), "globe", Theme::Sky);
    UIX::SwitchRow(card, Loc::T("pf.board"), Loc::T("pf.boardHint"), listed,
                   [this](bool on) { Save(One("board", on)); });
    UIX::SwitchRow(card, Loc::T("pf.city"), Loc::T("pf.cityHint"), open, [this](bool on) { Save(One("public", on)); });
    if (sync.HasProfile() && open) {
        // Lowering comes before escaping, so the escape sequences stay as Escape wrote them. The
        // username River7 gives /tavrel/city/river7. The finished address is copied into the
        // button's action, which then needs nothing from the screen.
        std::string page = Sync::Page("/tavrel/city/" + Platform::Uri::Escape(Lower(sync.Username())));
        UIX::Button(card, Loc::T("city.onWeb"), [page] { Platform::Browser::Open(page); }, BtnStyle::Ghost,
                    "building-2", 40, 14);
    }
}

void ProfileScreen::CityAndPartner(Object* column) {
    Object* card = O(UIX::Card(column, 14, 8, Theme::Soft(Theme::Violet, 0.1f), false));
    card->SetName("CityAndPartner");
    // The prompt opens with the name as it was when the card was drawn. The answer goes to the
    // app's settings through SaveSettings, with no profile request.
    std::string city = App::Settings().CityName();
    UIX::Field(
        card, Loc::T("pf.cityName"), city,
        [city] {
            Modal::AskText(
                Loc::T("pf.cityName"), city,
                [](std::string text) {
                    std::string name = Typed::Trim(text);
                    App::SaveSettings([&name](Core::SettingsV& s) { s.SetCityName(name); });
                },
                std::nullopt, false, MaxCityName);
        },
        "building-2");
    UIX::Field(card, Loc::T("pf.partner"), Loc::T("pf.partnerHint"), [] { Partner(); }, "heart-handshake");
}

void ProfileScreen::Save(MapPtr change) {
    if (busy_ || !change || !App::I()) return;
    // Set before the call and cleared by its answer. A change made in between is dropped, not
    // queued.
    busy_ = true;
    change->Set("lang", Loc::Lang);
    // The callback captures this as a raw pointer, so life has to be tested before a member is
    // used. A strong copy would keep the counter alive and the test would pass even after the
    // screen had gone.
    std::weak_ptr<int> life = life_;
    App::SyncService().Call("POST", "/api/app/profile", change, [this, life](bool ok, const MapPtr& json) {
        // The answer is told even when the screen has gone meanwhile.
        if (!life.expired()) busy_ = false;
        if (ok) {
            Toast::Show(Loc::T("saved"), "check", Theme::Ok);
        } else {
            // The service's message comes before its error word; with neither, ErrorText gives the
            // general text.
            std::string message = J::Str(json, "message");
            // The service's own words, shown as they are but never as tags.
            Warn(!message.empty() ? Sync::Plain(message) : ErrorText(J::Str(json, "error")));
        }
        // A refusal redraws as well, so the controls show the profile's values again and not the
        // rejected choice. busy_ is already cleared by then, so the next change can be sent.
        if (!life.expired() && Root) Redraw();
    });
}

void ProfileScreen::Upload() {
    std::weak_ptr<int> life = life_;
    Native::PickImage(false, [this, life](std::optional<std::string> path, std::string) {
        if (!path) return;
        if (!life.expired()) Uploaded(*path);
        // Released after Uploaded, which has read the file into memory by the time it returns.
        // This happens even when the screen has gone, so the picked file is not left held.
        Photos::ReleasePicked(*path);
    });
}

// Turns the picked file into a square JPEG in memory and sends that, not the file itself. Each
// large buffer is dropped once the next form exists: the file's bytes after decoding, the pixels
// after encoding.
void ProfileScreen::Uploaded(const std::string& path) {
    std::optional<std::string> bytes = ReadPicked(path);
    if (!bytes) return;
    std::shared_ptr<Texture> square = Square(*bytes);
    bytes.reset();
    // Without a square the string stays empty, so the one test below catches both a picture that
    // could not be decoded and an encoder that produced nothing.
    std::string jpeg = square ? Platform::Decoder::EncodeJpeg(*square, PictureQuality) : std::string();
    square.reset();
    if (jpeg.empty()) {
        Warn(Loc::T("pf.err.not_an_image"));
        return;
    }
    Toast::Show(Loc::T("pf.uploading"), "upload", Theme::Info);
    std::weak_ptr<int> life = life_;
    // This upload neither tests nor sets busy_. Its result is told in a toast even if the screen
    // has gone; just the redraw depends on life.
    App::SyncService().UploadAvatar(std::move(jpeg), "image/jpeg", [this, life](bool ok, const std::string& why) {
        if (ok) Toast::Show(Loc::T("saved"), "check", Theme::Ok);
        else Warn(ErrorText(why));
        if (!life.expired() && Root) Redraw();
    });
}

std::shared_ptr<Texture> ProfileScreen::Square(std::string_view bytes) {
    // Measuring first turns away bytes without usable dimensions before any pixels are decoded.
    std::optional<Platform::Decoder::Size> header = Platform::Decoder::Measure(bytes);
    if (!header || header->W < 1 || header->H < 1) return nullptr;
    // Decoded no bigger than the square needs: its shorter side still reaches PictureSide.
    int shorter = std::min(header->W, header->H), longer = std::max(header->W, header->H);
    // The bound applies to the longer side, so it is chosen to bring the shorter one to 512. For
    // 4000 x 3000 it is ceil(512 * 4000 / 3000) = 683; rounding down to 682 would leave the
    // shorter side at 511.5. Working with shorter and longer, not width and height, gives the same
    // bound for a photo stored on its side.
    int maxSide = shorter > PictureSide
                      ? static_cast<int>(std::ceil(double(PictureSide) * double(longer) / double(shorter)))
                      : longer;
    std::shared_ptr<Texture> image = Photos::Decode(bytes, maxSide, true);
    if (!image) return nullptr;
    // Taken from the decoded image, not the header, because decoding may have scaled the picture
    // or turned it.
    int w = image->Width(), h = image->Height(), side = std::min(w, h);
    // Integer division leaves an odd spare pixel on the far side: 683 x 512 gives side 512, y0 = 0
    // and x0 = 171 / 2 = 85, with 86 columns cut on the right.
    int x0 = (w - side) / 2, y0 = (h - side) / 2;
    auto square = std::make_shared<Texture>(side, side);
    const auto& src = image->Bytes();
    auto& dst = square->MutableBytes();
    for (int y = 0; y < side; ++y) {
        // Pixels take four bytes and rows are packed. The source advances by w pixels a row and
        // the target by side, so rows must be copied one by one.
        const std::uint8_t* from = src.data() + (std::size_t(y0 + y) * std::size_t(w) + std::size_t(x0)) * 4;
        std::copy_n(from, std::size_t(side) * 4, dst.data() + std::size_t(y) * std::size_t(side) * 4);
    }
    // The fourth byte of a pixel is its alpha. JPEG has no transparency, so the square is made
    // opaque before it is encoded.
    for (std::size_t i = 3; i < dst.size(); i += 4) dst[i] = 255;
    square->Apply();
    // src refers into this image and must not be used from here on. Letting go now frees the
    // larger picture before Shrink makes another.
    image.reset();
    return side > PictureSide ? Photos::Shrink(square, PictureSide) : square;
}

void ProfileScreen::Partner() {
    Modal::Sheet(
        Loc::T("pf.partner"),
        [](Platform::VerticalLayout* body, const ModalPtr& modal) {
            Object* b = O(body);
            // The switch writes this value and the button reads it at the tap, both after this
            // function has returned, so they share it on the heap.
            auto quits = std::make_shared<bool>(false);
            UIX::Label(b, Loc::T("pf.partnerText"), 13.5f, Theme::Ink);
            UIX::SwitchRow(b, Loc::T("pf.partnerQuits"), Loc::T("pf.partnerQuitsHint"), false,
                           [quits](bool on) { *quits = on; });
            Platform::Label* link = UIX::Label(b, "", 13, Theme::Accent, true, std::nullopt, true, "Link");
            // The answer may come after the sheet has closed. The handle then gives null and the
            // label is skipped, while the link is still copied.
            Platform::Handle<Object> linkRef = link->Owner().Ref();
            UIX::Button(
                b, Loc::T("pf.partnerMake"),
                [quits, linkRef] {
                    if (!App::I()) return;
                    MapPtr ask = Json::NewMap();
                    ask->Set("enable", true);
                    ask->Set("quits", *quits);
                    App::SyncService().Call("POST", "/api/app/partner", ask, [linkRef](bool ok, const MapPtr& json) {
                        // A refusal and an answer without a url both end as an empty string, so
                        // they share one message and the clipboard keeps what it had.
                        std::string url = ok ? J::Str(json, "url") : std::string();
                        if (url.empty()) {
                            Warn(Loc::T("pf.err.other"));
                            return;
                        }
                        Platform::Clipboard::Set(url);
                        if (Object* shown = linkRef.Get()) shown->Get<Platform::Label>()->SetText(Sync::Plain(url, MaxLink));
                        Toast::Show(Loc::T("pf.partnerCopied"), "copy", Theme::Ok);
                    });
                },
                BtnStyle::Primary, "link", 46, 16);
            // The button belongs to the sheet, so a strong pointer in its action would make the
            // sheet keep itself alive.
            std::weak_ptr<Modal> sheet = modal;
            UIX::Button(
                b, Loc::T("pf.partnerStop"),
                [sheet] {
                    if (!App::I()) return;
                    App::SyncService().Call("POST", "/api/app/partner", One("enable", false),
                                            [sheet](bool ok, const MapPtr&) {
                                                if (!ok) {
                                                    Warn(Loc::T("pf.err.other"));
                                                    return;
                                                }
                                                Toast::Show(Loc::T("pf.partnerStopped"), "check", Theme::Ok);
                                                // Closes the sheet after a success, if it is still
                                                // open; after a failure it stays for another try.
                                                if (auto m = sheet.lock()) m->Close();
                                            });
                },
                BtnStyle::Ghost, "x", 40, 14);
        },
        {}, true);
}

}  // namespace Tavrel::UI
