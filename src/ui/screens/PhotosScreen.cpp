/*
 * Shows the stored photos by month in a grid, with a sheet to view, step through and delete one.
 * Each cell takes its thumbnail from a shared map or queues it with the loader, and an uploaded
 * photo with no local file is also downloaded and queued again. Show puts a finished thumbnail
 * into its cell, provided the cell still exists. Open draws the full picture and opens its
 * neighbours from the same list, so the order on screen is the order of stepping.
 */
#include "ui/screens/PhotosScreen.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "app/App.h"
#include "app/Sync.h"
#include "core/Clock.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/TaskV.h"
#include "loc/Loc.h"
#include "platform/Object.h"
#include "platform/ShapeMask.h"
#include "ui/Art.h"
#include "ui/Modal.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/ThumbLoader.h"

namespace Tavrel::UI {

namespace fs = std::filesystem;
using Core::Loc;
using Core::PhotoV;
using Platform::Handle;
using Platform::Object;
using Platform::RawImage;

namespace {

// Three cells and the two gaps of 7 make a row of 362.
constexpr float CellSide = 116;

// a = width / height, never dividing by 0.
float Aspect(int width, int height) { return static_cast<float>(width) / static_cast<float>(std::max(height, 1)); }

// The stored day key comes first, and the time taken is used only when the key is not a valid day.
// Without either the result stays invalid, and Build files the photo under a dash.
std::int32_t DayOf(const PhotoV& p) {
    std::int32_t day = Core::Days::Parse(p.DayKey());
    if (!Core::Days::IsValid(day) && p.TakenAt() > 0) day = App::Clock().DayOf(p.TakenAt());
    return day;
}

bool HasFile(const std::string& id) {
    std::string path = App::SyncService().PhotoPath(id);
    // With the error code a path that cannot be read counts as no file instead of throwing.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// One grid cell: the track-coloured square, the thumbnail over it once loaded, the placeholder
// icon until then, and the dot of a photo that still waits for its upload.
void Cell(Object* grid, const PhotoV& photo, ThumbLoader* loader, std::function<void()> open) {
    Object* cell = &UIX::Rounded(grid, Theme::Track, 14, "Photo")->Owner();
    // The picture takes the rounded square's own shape.
    cell->Add<Platform::ShapeMask>();
    auto* img = UIX::Stretch(UIX::New("Img", cell))->Add<RawImage>();
    img->RaycastTarget = false;
    Platform::Image* icon = UIX::Img(cell, Art::Icon(photo.Uploaded() ? "cloud" : "image"), Theme::Muted, "Icon");
    icon->PreserveAspect = true;
    icon->Owner().Rt().SizeDelta = {28, 28};
    if (!photo.Uploaded()) {
        Object* dot = &UIX::Img(cell, Art::Circle(), Theme::Warn, "Pending")->Owner();
        // Mirrored for right-to-left text: 0.88 of the width becomes 0.12, the same distance from
        // the other edge.
        float x = UIX::Rtl() ? 0.12f : 0.88f;
        dot->Rt().SetAnchors({x, 0.88f}, {x, 0.88f});
        dot->Rt().SizeDelta = {12, 12};
    }
    UIX::Tap(cell, std::move(open));

    // Handles instead of pointers, because the loader or a download may answer after a redraw has
    // removed the cell; the handle then tests as empty.
    Handle<RawImage> image = Platform::Component::Ref(img);
    Handle<Platform::Image> placeholder = Platform::Component::Ref(icon);
    auto show = [image, placeholder](const Photos::Image& texture) { PhotosScreen::Show(image, placeholder, texture); };
    const std::string& id = photo.Id();
    auto& thumbs = PhotosScreen::Thumbs();
    // A thumbnail already in the map is shown at once, with no queue and no download.
    if (auto it = thumbs.find(id); it != thumbs.end() && it->second) {
        PhotosScreen::Show(image, placeholder, it->second);
        return;
    }
    // Hidden until Show has a texture for it, so that only the placeholder is seen. Queued even
    // when the file is missing, as the download's answer queues it once more.
    img->Owner().SetActive(false);
    loader->Want(id, show);
    // The order counts: the id is recorded only when a download is really due. The insert fails
    // for an id asked for before, so redraws do not start the same download again, even after one
    // that failed.
    if (!photo.Uploaded() || HasFile(id) || !PhotosScreen::Asked().insert(id).second) return;
    Handle<ThumbLoader> queue = Platform::Component::Ref(loader);
    App::SyncService().Download(id, [queue, image, id, show](const std::string& path) {
        // The gallery may have been left or redrawn meanwhile; a redraw queues its own cells.
        if (path.empty() || !image || !queue) return;
        queue->Want(id, show);
    });
}

}  // namespace

// One map for all instances, kept when the screen closes, so reopening the gallery can reuse what
// was loaded. The set of requested downloads below lives equally long.
std::map<std::string, Photos::Image>& PhotosScreen::Thumbs() {
    static std::map<std::string, Photos::Image> thumbs;
    return thumbs;
}

std::set<std::string>& PhotosScreen::Asked() {
    static std::set<std::string> asked;
    return asked;
}

void PhotosScreen::Build(Object* body) {
    Header(body, Loc::T("ph.title"), true);
    Object* column = &Body(body, true, 12)->Owner();
    if (!App::I()) return;

    std::vector<PhotoV> photos;
    for (const Core::DocPtr& doc : App::Db().All("photo")) photos.emplace_back(doc);
    // Newest first; the stable sort keeps photos with the same time in the order the database gave
    // them.
    std::stable_sort(photos.begin(), photos.end(),
                     [](const PhotoV& a, const PhotoV& b) { return a.TakenAt() > b.TakenAt(); });
    if (photos.empty()) {
        UIX::Empty(&UIX::Card(column, 18, 10)->Owner(), Loc::T("ph.empty"), "camera");
        return;
    }
    UIX::Label(column, Loc::T("ph.count", "n", static_cast<std::int64_t>(photos.size())), 12.5f, Theme::Muted);

    Object* root = Root ? Root : body;
    // One loader per root is reused across redraws. It is cleared because the cells it was queued
    // for are being replaced.
    auto* loader = root->Get<ThumbLoader>();
    if (!loader) loader = root->Add<ThumbLoader>();
    loader->Clear();

    // One copy shared by the tap actions of all cells. Their indexes refer to this list, so they
    // stay right even if the stored photos change later.
    auto list = std::make_shared<const std::vector<PhotoV>>(photos);
    std::string heading;
    Object* grid = nullptr;
    for (int i = 0; i < static_cast<int>(photos.size()); ++i) {
        const PhotoV& p = photos[static_cast<std::size_t>(i)];
        std::int32_t day = DayOf(p);
        std::string month = Core::Days::IsValid(day) ? Loc::MonthLabel(day) : "\u2014";
        // Compared only with the heading before it, which relies on the sort to keep a month
        // together. Photos from May, May and April give two headings, each with its own grid.
        if (!grid || month != heading) {
            heading = month;
            UIX::Label(column, month, 14, Theme::Ink, true, std::nullopt, true, "Month");
            Platform::GridLayout* cells = UIX::Grid(column, {CellSide, CellSide}, {7, 7}, 3);
            // Under its heading, from the start side.
            cells->ChildAlignment = UIX::Rtl() ? Platform::Align::UpperRight : Platform::Align::UpperLeft;
            grid = &cells->Owner();
        }
        Cell(grid, p, loader, [list, i] { Open(*list, i); });
    }
}

Photos::Image PhotosScreen::Thumb(const std::string& id) {
    auto& thumbs = Thumbs();
    if (auto it = thumbs.find(id); it != thumbs.end()) {
        // An entry without a picture is dropped and loaded anew.
        if (it->second) return it->second;
        thumbs.erase(it);
    }
    Photos::Image image = Photos::Load(id, ThumbSide);
    // A failed load is not remembered, so the next call tries the file again.
    if (!image) return nullptr;
    // Emptied all at once: the cells showing these keep their own references.
    if (thumbs.size() >= MaxThumbs) thumbs.clear();
    thumbs[id] = image;
    return image;
}

void PhotosScreen::Forget(const std::string& id) { Thumbs().erase(id); }

void PhotosScreen::Show(const Handle<RawImage>& image, const Handle<Platform::Image>& icon,
                        const Photos::Image& texture) {
    RawImage* img = image.Get();
    // Nothing happens when the cell has gone or the load gave no picture; in the second case the
    // placeholder stays.
    if (!img || !texture) return;
    img->Texture = texture;
    // Shows the middle square of the picture, so it fills the square cell without being stretched.
    img->UvRect = UIX::CentredSquare(texture->Width(), texture->Height());
    img->Owner().SetActive(true);
    if (Platform::Image* placeholder = icon.Get()) placeholder->Owner().SetActive(false);
}

void PhotosScreen::Open(const std::vector<PhotoV>& photos, int index) {
    // Stepping past either end arrives here with an index outside the list and opens nothing.
    if (index < 0 || index >= static_cast<int>(photos.size()) || !App::I()) return;
    auto list = std::make_shared<const std::vector<PhotoV>>(photos);
    const PhotoV& photo = photos[static_cast<std::size_t>(index)];
    std::string id = photo.Id();
    // Held here and by the picture only; closing the sheet in any way lets it go.
    auto held = std::make_shared<Photos::Image>(Photos::Load(id, FullSide));
    std::string title = photo.Caption().empty() ? Loc::T("ph.title") : photo.Caption();
    bool rtl = UIX::Rtl();

    Modal::Sheet(
        title,
        [=](Platform::VerticalLayout* layout, const ModalPtr& sheet) {
            Object* body = &layout->Owner();
            const PhotoV& p = (*list)[static_cast<std::size_t>(index)];
            if (const Photos::Image& image = *held) {
                float a = Aspect(image->Width(), image->Height());
                // Fits the width to 380 first and then limits the height to 500, keeping the
                // shape. At 4:3 the height is 285; at 3:4 it would be about 507, so the picture
                // becomes 375 by 500.
                float w = 380, h = 380 / a;
                if (h > 500) w = 500 * a, h = 500;
                Object* frame = UIX::New("Frame", body);
                UIX::Size(frame, -1, h, 1, 0, -1, h);
                auto* picture = UIX::New("Photo", frame)->Add<RawImage>();
                picture->Texture = image;
                picture->RaycastTarget = false;
                picture->Owner().Rt().SizeDelta = {w, h};
            } else {
                // With no picture to load, an uploaded photo is described as downloading and any
                // other as being on the phone only.
                UIX::Empty(body, Loc::T(p.Uploaded() ? "ph.downloading" : "ph.onPhoneOnly"), "image");
            }

            std::vector<std::string> info;
            // The exact time is preferred and the day key stands in for it; with neither, the line
            // begins with the task or the upload state.
            std::int32_t day = Core::Days::Parse(p.DayKey());
            if (p.TakenAt() > 0) info.push_back(Loc::DateTime(p.TakenAt(), App::Clock()));
            else if (Core::Days::IsValid(day)) info.push_back(Loc::Date(day, true));
            // A photo whose task is not found simply has no title in the line.
            if (auto task = App::Db().Task(p.TaskId())) info.push_back(task->Title());
            info.push_back(Loc::T(p.Uploaded() ? "ph.uploaded" : "ph.notUploaded"));
            std::string line;
            for (const std::string& part : info) line += (line.empty() ? "" : std::string(Loc::Sep())) + part;
            UIX::Label(body, line, 12.5f, Theme::Muted, false, std::nullopt, true, "Info");

            Object* row = &UIX::Row(body, 8)->Owner();
            auto step = [&](const char* key, int to, const char* icon) {
                bool there = to >= 0 && to < static_cast<int>(list->size());
                auto* b = UIX::Button(row, Loc::T(key), [sheet, list, to] {
                    // Closing takes this button and its action with it.
                    auto photos = list;
                    int next = to;
                    sheet->Close();
                    Open(*photos, next);
                }, there ? BtnStyle::Soft : BtnStyle::Plain, icon, 40, 13);
                UIX::Size(&b->Owner(), 0, -1, 1);
            };
            // The list runs from newest to oldest, so the newer photo is one index lower. The
            // arrows swap for right-to-left text.
            step("ph.newer", index - 1, rtl ? "chevron-right" : "chevron-left");
            step("ph.older", index + 1, rtl ? "chevron-left" : "chevron-right");

            UIX::Button(body, Loc::T("delete"), [sheet, id] {
                Modal::Confirm(Loc::T("confirmDelete"), {}, Loc::T("delete"), [sheet, id] {
                    // Copied first, since closing the sheet can free the action that holds the id.
                    std::string gone = id;
                    sheet->Close();
                    // The thumbnail goes before the photo is deleted, so a redraw caused by the
                    // deletion does not find it in the map.
                    Forget(gone);
                    Photos::Delete(gone);
                }, true);
            }, BtnStyle::Danger, "trash-2", 42, 14);
        },
        [held] { held->reset(); });
}

}  // namespace Tavrel::UI
