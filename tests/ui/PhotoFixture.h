/*
 * Makes pictures and EXIF data in memory and boots the app over a temporary folder for the photo
 * tests. Quadrants supplies the pixels for both encoders; ExifBody and Xmp give bodies that
 * Segment wraps and With splices into a JPEG. PhotoTest swaps process-wide state, among it TZ, the
 * photo cache folder and the installed plugin, so SetUp and TearDown have to run as a pair. The
 * plugin and the app read the same `now`, which a test may move.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "app/App.h"
#include "app/Native.h"
#include "app/PrefsDevice.h"
#include "app/Sync.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/FixedTimeZone.h"
#include "core/LogEntry.h"
#include "core/Sink.h"
#include "core/Store.h"
#include "platform/Decoder.h"
#include "platform/Driver.h"
#include "platform/DesktopPlugin.h"
#include "platform/Frame.h"
#include "platform/JavaBridge.h"
#include "platform/Prefs.h"
#include "platform/Texture.h"
#include "rules/Engine.h"
#include "rules/SeededRandom.h"
#include "ui/Theme.h"
#include "ui/Photos.h"

namespace Tavrel::UI::PhotoTesting {

namespace fs = std::filesystem;

constexpr std::int64_t kNow = 1717243200000;  // 2024-06-01 12:00 UTC
constexpr std::int32_t kDay = 19875;          // 2024-06-01

// Four quadrants of their own colour, so a turn or a flip shows: red top-left, green top-right,
// blue bottom-left, white bottom-right.
inline std::shared_ptr<Platform::Texture> Quadrants(int w, int h) {
    auto t = std::make_shared<Platform::Texture>(w, h);
    auto& px = t->MutableBytes();
    for (int yTop = 0; yTop < h; ++yTop)
        for (int x = 0; x < w; ++x) {
            bool right = x >= w / 2, bottom = yTop >= h / 2;
            std::uint8_t r = (!right && !bottom) || (right && bottom) ? 255 : 0;
            std::uint8_t g = right ? 255 : 0;
            std::uint8_t b = bottom ? 255 : 0;
            // The texture keeps its bottom row first, four bytes to a pixel: with h = 4 the top
            // row, yTop 0, is written to row 3.
            std::uint8_t* p = px.data() + (static_cast<std::size_t>(h - 1 - yTop) * w + x) * 4;
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
    t->Apply();
    return t;
}

inline std::string Jpeg(int w, int h) { return Platform::Decoder::EncodeJpeg(*Quadrants(w, h), 90); }

inline std::string Png(int w, int h) {
    auto t = Quadrants(w, h);
    Platform::Frame f(w, h);
    for (int yTop = 0; yTop < h; ++yTop)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = t->Bytes().data() + (static_cast<std::size_t>(h - 1 - yTop) * w + x) * 4;
            // The frame is filled from the top row down in packed ARGB, so the rows are flipped
            // back here and red moves to bits 16 to 23.
            f.Data()[yTop * w + x] = 0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
        }
    char name[] = "/tmp/tavrel-png-XXXXXX";
    int fd = mkstemp(name);
    close(fd);
    f.SavePng(name);
    std::ifstream in(name, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    fs::remove(name);
    return bytes;
}

// A JPEG segment: marker, big-endian length (counting itself) and body.
inline std::string Segment(unsigned char marker, const std::string& body) {
    // A 10-byte body gives n = 12, stored as 00 0C. Two bytes hold at most 65535, so a body may
    // have up to 65533 bytes.
    std::size_t n = body.size() + 2;
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)} +
           body;
}

// The body of an EXIF APP1 segment whose first IFD holds a dummy tag (0x010F) and then the
// orientation, in either byte order.
inline std::string ExifBody(int orientation, bool bigEndian) {
    auto u16 = [&](unsigned v) {
        return bigEndian ? std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}
                         : std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    };
    auto u32 = [&](std::uint32_t v) { return bigEndian ? u16(v >> 16) + u16(v & 0xFFFF) : u16(v & 0xFFFF) + u16(v >> 16); };
    // The IFD offset counts from the byte-order mark, not from the start of the body; 8 puts the
    // IFD straight after this header.
    std::string tiff = (bigEndian ? "MM" : "II") + u16(42) + u32(8);
    tiff += u16(2);                                                     // two entries
    tiff += u16(0x010F) + u16(2) + u32(4) + u32(0);                     // make: not ours
    // A 16-bit value fills the first half of the four-byte value field in both byte orders, so the
    // padding follows it.
    tiff += u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0);  // orientation
    tiff += u32(0);
    // The explicit length keeps the two zero bytes, at which the plain constructor would stop.
    return std::string("Exif\0\0", 6) + tiff;
}

inline std::string Xmp() {
    // XMP travels under the same APP1 marker as EXIF. Its own orientation of 3 would show in the
    // result if a reader took it for EXIF.
    return std::string("http://ns.adobe.com/xap/1.0/\0", 29) + "<x:xmpmeta><tiff:Orientation>3</tiff:Orientation></x:xmpmeta>";
}

// The JPEG with these segments placed right after its start marker.
inline std::string With(const std::string& jpeg, const std::string& segments) {
    return jpeg.substr(0, 2) + segments + jpeg.substr(2);
}

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// The real host booted over a temporary data folder on a fixed time in UTC, its engine's log
// kept, and the desktop plugin whose picked copies land in the photo cache.
struct PhotoTest : ::testing::Test {
    Platform::Driver d{420, 900, 60};
    fs::path root;
    std::int64_t now = kNow;
    std::shared_ptr<Platform::DesktopPlugin> plugin;
    std::vector<Core::LogEntry> logs;
    fs::path savedCache;

    void SetUp() override {
        UiTest::Stage();
        // Copied into a string before setenv, which may make the pointer from getenv stale; none
        // means that TZ was not set.
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "UTC", 1);
        char pattern[] = "/tmp/tavrel-photos-XXXXXX";
        root = mkdtemp(pattern);
        savedCache = Photos::Cache;
        // Swapped before the options below, which take the plugin's temp folder from it.
        Photos::Cache = root / "cache";
        Core::Sink::Clear();

        Platform::JavaBridge::Reset();
        Native::Reset();
        Platform::DesktopPlugin::Options o;
        o.DataFolder = (root / "plugin").string();
        o.TempFolder = Photos::Cache.string();
        o.Now = [this] { return now; };
        fs::create_directories(o.DataFolder);
        plugin = Platform::DesktopPlugin::Install(std::string(Native::Class), o);

        App::Options options;
        options.DataFolder = root / "data";
        options.NowMs = [this] { return now; };
        App::Boot(d.Scene(), std::move(options));
        auto log = App::Engine().OnLog;
        // The hook goes in after boot, so what boot itself logs is not in `logs`; the handler
        // found there is still called.
        App::Engine().OnLog = [this, log](const Core::LogEntry& e) {
            logs.push_back(e);
            if (log) log(e);
        };
        d.Frames(1);
    }
    void TearDown() override {
        // The app goes first, while its plugin and data folder are still in place.
        if (App* app = App::I()) app->Owner().Destroy();
        d.Frames(1);
        Native::Reset();
        Platform::JavaBridge::Reset();
        Photos::Cache = savedCache;
        fs::remove_all(root);
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        // Set to fixed values, not saved ones, so a test that stops early cannot leave its
        // language to the next.
        Core::Loc::Lang = "fa";
        Theme::Apply(false);
    }

    // Writes into a folder apart from the cache, as a user's own file would be; a second Put of
    // the same name replaces the first.
    fs::path Put(const std::string& name, const std::string& bytes) {
        fs::create_directories(root / "user");
        fs::path p = root / "user" / name;
        WriteFile(p, bytes);
        return p;
    }
    std::string PathOf(const std::string& id) { return App::SyncService().PhotoPath(id); }

private:
    std::optional<std::string> savedTz_;
};

}  // namespace Tavrel::UI::PhotoTesting
