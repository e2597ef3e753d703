/*
 * Turns a picked or shot picture into a stored JPEG with a record, and reads stored ones back at a
 * wanted size. Ask offers the choice and leads to Get, which hands the plugin's file to Record;
 * Record reads it within bounds, decodes, shrinks and turns it, writes the file and then saves the
 * record. Load runs the same Decode on the stored file without the turn. Ids pass PathOf before
 * they name a file, and an empty path from it means there is none. Pixel rows are stored bottom
 * first, while Orient counts them from the top.
 */
#include "ui/Photos.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "app/App.h"
#include "app/Native.h"
#include "app/Sync.h"
#include "core/Clock.h"
#include "core/Days.h"
#include "core/Doc.h"
#include "core/Ids.h"
#include "core/Json.h"
#include "core/Sink.h"
#include "loc/Loc.h"
#include "platform/AtomicFile.h"
#include "platform/Decoder.h"
#include "rules/Engine.h"
#include "ui/Modal.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

namespace fs = std::filesystem;
using Core::Loc;
using Platform::Texture;

fs::path Photos::Cache = [] {
    std::error_code ec;
    return fs::temp_directory_path(ec) / "tavrel-picked";
}();

namespace {

// The byte offset of a pixel counted from the top row, in a texture whose row 0 is the bottom one.
std::size_t At(const Texture& t, int x, int yTop) {
    // In a picture 3 rows high, yTop 0 is stored row 2 and yTop 2 is stored row 0. The cast comes
    // first so that the product is computed in size_t, not int.
    return (static_cast<std::size_t>(t.Height() - 1 - yTop) * t.Width() + x) * 4;
}

std::string RefusedNote(std::string_view id) {
    return "[Photos] refused the photo id \"" + Sync::Plain(id) + "\": not a record id";
}

// Ids come from the service too: only a well-formed one may name a file.
std::string PathOf(std::string_view photoId) {
    if (!Core::Ids::IsValid(photoId)) {
        Core::Sink::Write(RefusedNote(photoId));
        return {};
    }
    return App::I() ? App::SyncService().PhotoPath(photoId) : std::string();
}

// The source pixels each target pixel covers along one axis and how much of each (an area
// average), flat so the loops below stay tight.
struct Taps {
    std::vector<int> From, Count, At;  // per target pixel: first source pixel, how many, first weight
    std::vector<float> Weights;

    Taps(int from, int to) : From(static_cast<std::size_t>(to)), Count(From.size()), At(From.size()) {
        double scale = static_cast<double>(from) / to;
        // Shrinking 5 pixels to 2 gives scale 2.5. Target 0 spans 0 to 2.5 and takes pixels 0 to 2
        // with weights 0.4, 0.4 and 0.2; target 1 spans 2.5 to 5 and takes pixels 2 to 4 with 0.2,
        // 0.4 and 0.4. Pixel 2 is shared half and half.
        for (int i = 0; i < to; ++i) {
            double a = i * scale, b = (i + 1) * scale;
            int first = static_cast<int>(std::floor(a));
            // ceil(b) - 1 is the last pixel the span touches; the cap keeps a b that rounding
            // pushed past the end from reading outside the source.
            int last = std::min(from - 1, static_cast<int>(std::ceil(b)) - 1);
            auto k = static_cast<std::size_t>(i);
            From[k] = first;
            Count[k] = last - first + 1;
            At[k] = static_cast<int>(Weights.size());
            double sum = 0;
            for (int s = first; s <= last; ++s) sum += std::max(0.0, std::min<double>(b, s + 1) - std::max<double>(a, s));
            for (int s = first; s <= last; ++s) {
                double w = std::max(0.0, std::min<double>(b, s + 1) - std::max<double>(a, s));
                Weights.push_back(static_cast<float>(w / sum));
            }
        }
    }
};

// The picture resampled to w x h by area averaging, opaque.
Photos::Image Resample(const Texture& in, int w, int h) {
    const Taps across(in.Width(), w), down(in.Height(), h);
    const std::uint8_t* src = in.Bytes().data();
    // Source pixels are 4 bytes, the middle ones 3 floats: alpha is dropped here and written as
    // 255 at the end.
    const std::size_t inRow = static_cast<std::size_t>(in.Width()) * 4, midRow = static_cast<std::size_t>(w) * 3;
    // Rows first, into floats: in.Height() x w.
    std::vector<float> mid(static_cast<std::size_t>(in.Height()) * midRow);
    for (int y = 0; y < in.Height(); ++y) {
        const std::uint8_t* row = src + static_cast<std::size_t>(y) * inRow;
        float* m = mid.data() + static_cast<std::size_t>(y) * midRow;
        for (int x = 0; x < w; ++x, m += 3) {
            auto i = static_cast<std::size_t>(x);
            const std::uint8_t* p = row + static_cast<std::size_t>(across.From[i]) * 4;
            const float* wt = across.Weights.data() + across.At[i];
            float r = 0, g = 0, b = 0;
            for (int k = 0; k < across.Count[i]; ++k, p += 4) {
                r += wt[k] * p[0];
                g += wt[k] * p[1];
                b += wt[k] * p[2];
            }
            m[0] = r;
            m[1] = g;
            m[2] = b;
        }
    }
    auto out = std::make_shared<Texture>(w, h);
    std::uint8_t* dst = out->MutableBytes().data();
    std::vector<float> acc(midRow);
    // Rows are bottom first in both, so the vertical taps run the same way.
    for (int y = 0; y < h; ++y) {
        auto j = static_cast<std::size_t>(y);
        std::fill(acc.begin(), acc.end(), 0.f);
        const float* wt = down.Weights.data() + down.At[j];
        for (int k = 0; k < down.Count[j]; ++k) {
            const float* m = mid.data() + static_cast<std::size_t>(down.From[j] + k) * midRow;
            for (std::size_t c = 0; c < midRow; ++c) acc[c] += wt[k] * m[c];
        }
        std::uint8_t* p = dst + j * static_cast<std::size_t>(w) * 4;
        for (std::size_t x = 0; x < static_cast<std::size_t>(w); ++x, p += 4) {
            // Adding 0.5 makes the truncating cast round to nearest, 99.6 becoming 100, and the
            // cap holds the result within a byte.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::min(255.f, acc[x * 3 + c] + 0.5f));
            p[3] = 255;
        }
    }
    out->Apply();
    return out;
}

struct Size {
    int W = 0, H = 0;
};

// The size of a picture shrunk to maxSide on its longer side; its own size when it fits.
Size Fitted(int w, int h, int maxSide) {
    int m = std::max(w, h);
    if (m <= maxSide) return {w, h};
    // 4000 x 3000 with maxSide 1600 gets factor 0.4 and becomes 1600 x 1200. The floor of 1 keeps
    // a very thin picture from losing a side: 10000 x 2 becomes 1600 x 1.
    float f = static_cast<float>(maxSide) / static_cast<float>(m);
    auto side = [&](int v) { return std::max(1, static_cast<int>(std::nearbyint(f * static_cast<float>(v)))); };
    return {side(w), side(h)};
}

bool InsideCache(const std::string& path) {
    std::error_code ec;
    // Both paths are made canonical so that dot-dot parts and symbolic links are resolved before
    // the two are compared.
    fs::path file = fs::weakly_canonical(path, ec);
    if (ec) return false;
    fs::path cache = fs::weakly_canonical(Photos::Cache, ec);
    // An empty cache path would match the start of every file path, so it counts as a failure.
    if (ec || cache.empty()) return false;
    // The comparison goes by whole path parts: a sibling folder named tavrel-picked2 does not
    // match tavrel-picked. The file needs at least one part more than the cache, which rules out
    // the folder itself.
    auto [c, f] = std::mismatch(cache.begin(), cache.end(), file.begin(), file.end());
    return c == cache.end() && f != file.end();
}

void Failed() {
    Toast::Show(Loc::T("ph.failed"), "image", Theme::Bad);
}

}  // namespace

std::optional<std::string> Photos::ReadBounded(const std::string& path, std::size_t maxBytes) {
    std::error_code ec;
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) throw std::runtime_error("cannot read " + path + ": " + ec.message());
    if (size == 0 || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank between the size query and the read ends here instead of leaving zero
    // bytes at the tail.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) throw std::runtime_error("short read of " + path);
    return bytes;
}

void Photos::ReleasePicked(const std::string& path) {
    if (!InsideCache(path)) return;
    std::error_code ec;
    fs::remove(path, ec);
}

// done is called by way of Get alone: closing the sheet without choosing calls nothing here, and
// the no-photo button calls without instead.
void Photos::Ask(const std::optional<Core::TaskV>& task, std::int32_t day, Done done, bool allowWithout,
                 std::function<void()> without) {
    std::string title = task ? task->Title() : Loc::T("task.addPhoto");
    bool required = task && task->Photo() == "required";
    Modal::Sheet(title, [=](Platform::VerticalLayout* layout, const ModalPtr& sheet) {
        Platform::Object* body = &layout->Owner();
        auto close = [sheet] { sheet->Close(); };
        UIX::Label(body, Loc::T(required ? "task.photoRequired" : "task.photoBonus"), 13.5f,
                   required ? Theme::Warn : Theme::Muted, required);
        // Closing may take the button and this action with it, so what the action needs is
        // copied out first.
        auto pick = [=](bool camera) {
            return [=] {
                auto t = task;
                auto answer = done;
                close();
                Get(camera, t, day, answer);
            };
        };
        UIX::Button(body, Loc::T("task.takePhoto"), pick(true), BtnStyle::Primary, "camera");
        UIX::Button(body, Loc::T("task.pickPhoto"), pick(false), BtnStyle::Soft, "image");
        if (allowWithout)
            UIX::Button(
                body, Loc::T("task.noPhoto"),
                [=] {
                    auto next = without;
                    close();
                    if (next) next();
                },
                BtnStyle::Ghost);
    });
}

void Photos::Get(bool camera, const std::optional<Core::TaskV>& task, std::int32_t day, Done done) {
    Native::PickImage(camera, [=](std::optional<std::string> path, std::string error) {
        // No path covers a cancel as well as a failure. A cancel or an empty error stays silent,
        // and done still gets nullopt so that the caller is not left waiting.
        if (!path || path->empty()) {
            if (error == "editor") {
                Toast::Show("Editor: no camera", "image", Theme::Muted);
            } else if (!error.empty() && error != "cancelled") {
                Failed();
            }
            if (done) done(std::nullopt);
            return;
        }
        std::optional<std::string> id;
        try {
            // Record throws when a file cannot be read or written. Catching it here lets the
            // release of the copy and the call to done still happen.
            id = Record(*path, task, day, camera ? "camera" : "gallery");
        } catch (...) {
            Core::Sink::Swallowed("Photos.Record");
        }
        // The plugin hands over a copy in its cache; anything else is the user's own file.
        ReleasePicked(*path);
        if (!id) Failed();
        if (done) done(id);
    });
}

std::optional<std::string> Photos::Record(const std::string& sourcePath, const std::optional<Core::TaskV>& task,
                                          std::int32_t day, std::string_view source) {
    if (!App::I()) return std::nullopt;
    std::optional<std::string> bytes = ReadBounded(sourcePath, MaxBytes);
    if (!bytes) return std::nullopt;
    // Turned upright now, so the stored pixels need no orientation and Load can skip reading one.
    Image image = Decode(*bytes, MaxSide, true);
    bytes.reset();
    if (!image) return std::nullopt;
    std::string jpeg = Platform::Decoder::EncodeJpeg(*image, Quality);
    int w = image->Width(), h = image->Height();
    image.reset();
    if (jpeg.empty()) return std::nullopt;

    std::string id = Core::Ids::New("ph");
    std::string path = PathOf(id);
    std::string error;
    // The file goes to disk before the record is saved, so a failed write throws with no record
    // pointing at a picture that is not there.
    if (path.empty() || !Platform::AtomicFile::Write(path, jpeg, &error))
        throw std::runtime_error("cannot write the photo " + id + ": " + error);

    auto doc = std::make_shared<Core::Doc>("photo", id);
    doc->Set("takenAt", Core::Json(App::Clock().NowMs()));
    doc->Set("day", Core::Json(Core::Days::Key(day)));
    doc->Set("w", Core::Json(std::int64_t{w}));
    doc->Set("h", Core::Json(std::int64_t{h}));
    doc->Set("bytes", Core::Json(static_cast<std::int64_t>(jpeg.size())));
    doc->Set("source", Core::Json(std::string(source)));
    if (task) {
        doc->Set("taskId", Core::Json(task->Id()));
        doc->Set("completionId", Core::Json(Core::Ids::Completion(task->Id(), day)));
        doc->Set("caption", Core::Json(task->Title()));
    }
    App::Engine().Save(doc, "photo.create");
    return id;
}

Photos::Image Photos::Load(std::string_view photoId, int maxSide) {
    std::string path = PathOf(photoId);
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return nullptr;
    std::optional<std::string> bytes;
    try {
        bytes = ReadBounded(path, MaxBytes);
    } catch (...) {
        Core::Sink::Swallowed("Photos.Load");
    }
    if (!bytes) return nullptr;
    return Decode(*bytes, maxSide, false);
}

void Photos::Delete(std::string_view photoId) {
    std::string path = PathOf(photoId);
    // A refused id leaves the disk untouched, and the record is removed either way when there is a
    // host. A file already gone is no error.
    if (!path.empty()) {
        std::error_code ec;
        fs::remove(path, ec);
    }
    if (App::I()) App::Engine().Remove("photo", photoId);
}

Photos::Image Photos::Decode(std::string_view bytes, int maxSide, bool upright) {
    if (maxSide < 1) return nullptr;
    auto header = Platform::Decoder::Measure(bytes);
    if (!header) return nullptr;
    int orientation = upright ? ExifOrientation(bytes) : 1;
    // Orientations 5 to 8 are the quarter turns, which swap width and height. For a 4000 x 3000
    // file with orientation 6 and maxSide 1600, target is the upright 1200 x 1600 and stored is
    // 1600 x 1200; Orient then swaps the sides to reach target.
    bool turned = orientation >= 5 && orientation <= 8;
    // The size follows from the full picture, whatever scale the codec decodes at: the cheapest
    // that still gives the wanted pixels on the longer side.
    Size target = turned ? Fitted(header->H, header->W, maxSide) : Fitted(header->W, header->H, maxSide);
    Platform::Decoder::Limits limits{MaxBytes, MaxInputSide, std::max(target.W, target.H), MaxDecodedPixels};
    Image image = Platform::Decoder::Decode(bytes, limits);
    if (!image) return nullptr;
    // Shrunk before it is turned: the turn then moves the fewer pixels.
    Size stored = turned ? Size{target.H, target.W} : target;
    if (image->Width() != stored.W || image->Height() != stored.H) image = Resample(*image, stored.W, stored.H);
    return Orient(image, orientation);
}

int Photos::ExifOrientation(std::string_view bytes) {
    // Every offset is 64-bit and checked against the end before it is read: offsets inside the
    // file are the file's own claims.
    const std::uint64_t n = bytes.size();
    // Goes through unsigned char, as a plain char may be signed and 0xFF would then widen to a
    // huge number.
    auto u8 = [&](std::uint64_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])); };
    // 1 means already upright and is the answer for whatever is not a JPEG or has no readable
    // orientation.
    if (n < 7 || u8(0) != 0xFF || u8(1) != 0xD8) return 1;
    std::uint64_t pos = 2;
    while (true) {
        if (pos + 4 > n || u8(pos) != 0xFF) return 1;
        std::uint32_t marker = u8(pos + 1);
        // Segment lengths are big-endian and count their own two bytes but not the marker's, so
        // the step at the loop's end adds 2: length 16 at pos 2 leads to pos 20.
        std::uint64_t length = u8(pos + 2) << 8 | u8(pos + 3);
        // Start of scan: compressed data follows, so no more header segments are looked for.
        if (marker == 0xDA) return 1;
        if (marker == 0xE1 && pos + 8 <= n && bytes.substr(pos + 4, 4) == "Exif" && pos + 10 < n) {
            std::uint64_t tiff = pos + 10;
            bool little = u8(tiff) == 0x49;
            auto u16 = [&](std::uint64_t at) -> std::optional<std::uint32_t> {
                if (at + 2 > n) return std::nullopt;
                return little ? u8(at) | u8(at + 1) << 8 : u8(at) << 8 | u8(at + 1);
            };
            auto u32 = [&](std::uint64_t at) -> std::optional<std::uint64_t> {
                if (at + 4 > n) return std::nullopt;
                std::uint64_t a = u8(at), b = u8(at + 1), c = u8(at + 2), d = u8(at + 3);
                return little ? a | b << 8 | c << 16 | d << 24 : a << 24 | b << 16 | c << 8 | d;
            };
            std::optional<std::uint64_t> first = u32(tiff + 4);
            if (!first) return 1;
            std::uint64_t ifd = tiff + *first;
            std::optional<std::uint32_t> count = u16(ifd);
            if (!count || *count == 0) return 1;
            for (std::uint64_t i = 0; i < *count; ++i) {
                std::uint64_t entry = ifd + 2 + 12 * i;
                // This check is what makes the dereferences of u16 below valid without tests of
                // their own.
                if (entry + 12 > n) break;
                // 274 is the TIFF orientation tag. An entry has 12 bytes: tag, type, count, then
                // the value from byte 8, where a short fills the first two bytes in either byte
                // order.
                if (*u16(entry) != 274) continue;
                std::uint32_t value = *u16(entry + 8);
                return value == 0 ? 1 : static_cast<int>(std::min<std::uint32_t>(value, 8));
            }
            return 1;
        }
        pos += 2 + length;
        // Tested in this order so that n - pos never wraps below zero.
        if (pos >= n || n - pos < 5) return 1;
    }
}

Photos::Image Photos::Orient(const Image& image, int orientation) {
    // 1 and 2 get no turn, so the same texture comes back rather than a copy.
    if (!image || orientation < 3 || orientation > 8) return image;
    const Texture& in = *image;
    int w = in.Width(), h = in.Height();
    bool turned = orientation >= 5;
    auto out = std::make_shared<Texture>(turned ? h : w, turned ? w : h);
    const auto& src = in.Bytes();
    auto& dst = out->MutableBytes();
    // Walks the new picture from its top row; the mirrored orientations are shown unmirrored.
    for (int y = 0; y < out->Height(); ++y)
        for (int x = 0; x < out->Width(); ++x) {
            // Each new pixel looks up its source, both counted from the top left. With orientation
            // 6, new (0, 0) reads source (0, h - 1): the bottom left corner moves to the top left.
            int sx, sy;
            if (orientation <= 4) {
                sx = w - 1 - x;
                sy = h - 1 - y;
            } else if (orientation <= 6) {
                sx = y;  // a quarter turn clockwise
                sy = h - 1 - x;
            } else {
                sx = w - 1 - y;  // a quarter turn counter-clockwise
                sy = x;
            }
            std::copy_n(src.data() + At(in, sx, sy), 4, dst.data() + At(*out, x, y));
        }
    out->Apply();
    return out;
}

Photos::Image Photos::Shrink(const Image& image, int maxSide) {
    if (!image || maxSide < 1) return image;
    Size size = Fitted(image->Width(), image->Height(), maxSide);
    // The caller may get its own texture back, so a change to the result can change the original.
    if (size.W == image->Width() && size.H == image->Height()) return image;
    return Resample(*image, size.W, size.H);
}

}  // namespace Tavrel::UI
