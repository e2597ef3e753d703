#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Sync.h"
#include "core/Clock.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/Ids.h"
#include "core/PhotoV.h"
#include "platform/Decoder.h"
#include "platform/Texture.h"

namespace Tavrel::UI {

// A little landscape as a JPEG, w x h: a sky darkening upwards, a sun right of the centre and a
// hill, so that a crop shows. Hue 0..5 picks the sky.
inline std::string PaintedJpeg(int w, int h, int hue = 0) {
    static const std::uint8_t skies[][3] = {{120, 180, 240}, {250, 170, 110}, {150, 120, 220},
                                            {110, 200, 190}, {240, 130, 160}, {90, 110, 170}};
    const std::uint8_t* sky = skies[((hue % 6) + 6) % 6];
    Platform::Texture t(w, h);
    float sunX = 0.68f * static_cast<float>(w), sunY = 0.62f * static_cast<float>(h);
    float sunR = 0.12f * static_cast<float>(std::min(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float fx = static_cast<float>(x), fy = static_cast<float>(y);  // row 0 is the bottom
            float up = fy / static_cast<float>(std::max(h - 1, 1));
            float hill = 0.3f * static_cast<float>(h) + 0.08f * static_cast<float>(h) *
                                                         std::sin(fx / static_cast<float>(std::max(w, 1)) * 6.3f);
            std::uint8_t r, g, b;
            if (fy < hill) {
                r = 70, g = static_cast<std::uint8_t>(140 + 40 * up), b = 80;
            } else if (std::hypot(fx - sunX, fy - sunY) < sunR) {
                r = 255, g = 225, b = 90;
            } else {
                auto shade = [&](std::uint8_t c) { return static_cast<std::uint8_t>(c * (1 - 0.35f * up)); };
                r = shade(sky[0]), g = shade(sky[1]), b = shade(sky[2]);
            }
            t.SetPixel32(x, y, r, g, b, 255);
        }
    return Platform::Decoder::EncodeJpeg(t, 85);
}

struct PhotoSpec {
    std::string Day = {};  // the day key; may be empty or malformed
    std::int64_t TakenAt = 0;
    int W = 400, H = 300;
    bool File = true;                  // its JPEG on this device
    std::string Key = {};  // set for an uploaded photo
    std::string Caption = {};
    std::string TaskId = {};
    int Hue = 0;
    std::string Id = {};  // a new "ph" id when empty
};

// A stored photo record, with its file when asked for; returns the id.
inline std::string AddPhoto(const PhotoSpec& s, std::int64_t now) {
    std::string id = s.Id.empty() ? Core::Ids::New("ph") : s.Id;
    if (s.File) std::ofstream(App::SyncService().PhotoPath(id), std::ios::binary) << PaintedJpeg(s.W, s.H, s.Hue);
    auto doc = std::make_shared<Core::Doc>("photo", id);
    Core::PhotoV p(doc);
    p.SetDayKey(s.Day);
    p.SetTakenAt(s.TakenAt);
    p.SetW(s.W);
    p.SetH(s.H);
    if (!s.Key.empty()) p.SetKey(s.Key);
    if (!s.Caption.empty()) p.SetCaption(s.Caption);
    if (!s.TaskId.empty()) p.SetTaskId(s.TaskId);
    App::Db().Put(doc, now);
    return id;
}

// The live photos, newest first, as the gallery lists them.
inline std::vector<Core::PhotoV> NewestFirst() {
    std::vector<Core::PhotoV> out;
    for (const Core::DocPtr& doc : App::Db().All("photo")) out.emplace_back(doc);
    std::stable_sort(out.begin(), out.end(),
                     [](const Core::PhotoV& a, const Core::PhotoV& b) { return a.TakenAt() > b.TakenAt(); });
    return out;
}

// A gallery to look at: eight photos over this month and the last, landscape, portrait and
// square, most uploaded, one of them not on this device.
inline void SeedGallery(std::int64_t now, const std::string& caption) {
    constexpr std::int64_t Day = 86'400'000;
    struct Shot {
        int DaysAgo, W, H;
        bool Uploaded, File;
    } shots[] = {{0, 400, 300, false, true},  {1, 300, 400, true, true},  {3, 360, 360, true, true},
                 {6, 420, 280, true, false},  {12, 400, 300, true, true}, {15, 300, 400, false, true},
                 {24, 400, 300, true, true},  {31, 320, 320, true, true}};
    int hue = 0;
    for (const Shot& s : shots) {
        std::int64_t at = now - s.DaysAgo * Day;
        PhotoSpec p;
        p.Day = Core::Days::Key(App::Clock().DayOf(at));
        p.TakenAt = at;
        p.W = s.W, p.H = s.H, p.File = s.File, p.Hue = hue++;
        if (s.Uploaded) p.Key = "photos/shot.jpg";
        if (hue == 1) p.Caption = caption;
        AddPhoto(p, now);
    }
}

}  // namespace Tavrel::UI
