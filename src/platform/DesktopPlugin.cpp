/*
 * Answers on the desktop the Java calls that an app makes of its Android plugin. Install registers
 * the object with JavaBridge; Find supplies a method's signature and Invoke runs the method by
 * name. Pickers and prompts work by polling: Invoke files a request under the caller's id, and
 * takeResult with that id later fetches the answer or gets an empty string. Many other calls are
 * just recorded in members or answered from flags. The plan lives both in plan_ and in plan.json,
 * and scheduling, cancelling and construction have to treat the two together.
 */
#include "platform/DesktopPlugin.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/JavaBridge.h"
#include "platform/JavaException.h"
#include "platform/MachineZone.h"

namespace Tavrel::Platform {

namespace {

namespace fs = std::filesystem;
using Core::Json;
using T = JavaType;

constexpr std::string_view kPostNotifications = "android.permission.POST_NOTIFICATIONS";

// The SDK level class the app reads its static field from.
class BuildVersion : public JavaClass {
public:
    explicit BuildVersion(std::int32_t sdk) : sdk_(sdk) {}
    const Method* Find(std::string_view) const override { return nullptr; }
    JavaValue Invoke(std::string_view, const std::vector<JavaValue>&) override { return {}; }
    // SDK_INT is the one field known here; other names give nothing.
    std::optional<std::int32_t> StaticInt(std::string_view field) const override {
        if (field == "SDK_INT") return sdk_;
        return std::nullopt;
    }

private:
    std::int32_t sdk_;
};

// Maps each method name to its parameter types and return type. Most signatures start with an
// object, which is why Invoke reads its own arguments from index 1; offsetMinutes has no such
// object and starts at 0. A name added here also needs a branch in Invoke, or calling it ends in
// NoSuchMethodError. std::less<> lets Find look up a string_view without building a string.
const std::map<std::string, JavaClass::Method, std::less<>>& Methods() {
    static const std::map<std::string, JavaClass::Method, std::less<>> m = {
        {"schedule", {{T::Object, T::String}, T::Long}},
        {"cancelAll", {{T::Object}, T::Void}},
        {"summary", {{T::Object}, T::String}},
        {"popActions", {{T::Object}, T::String}},
        {"popFired", {{T::Object}, T::String}},
        {"takeDeepLink", {{T::Object}, T::String}},
        {"takeTap", {{T::Object}, T::String}},
        {"testNotification", {{T::Object, T::String, T::String, T::String, T::Bool}, T::Void}},
        {"notificationsEnabled", {{T::Object}, T::Bool}},
        {"openNotificationSettings", {{T::Object}, T::Void}},
        {"canScheduleExact", {{T::Object}, T::Bool}},
        {"openExactAlarmSettings", {{T::Object}, T::Void}},
        {"ignoringBattery", {{T::Object}, T::Bool}},
        {"requestIgnoreBattery", {{T::Object}, T::Void}},
        {"canFullScreen", {{T::Object}, T::Bool}},
        {"openFullScreenSettings", {{T::Object}, T::Void}},
        {"pickImage", {{T::Object, T::String, T::Bool}, T::Void}},
        {"pickSound", {{T::Object, T::String, T::String, T::String}, T::Void}},
        {"prompt",
         {{T::Object, T::String, T::String, T::String, T::String, T::Bool, T::Int, T::Bool, T::Bool, T::Bool,
           T::String, T::String},
          T::Void}},
        {"timeZoneId", {{}, T::String}},
        {"offsetMinutes", {{T::String, T::Long}, T::Int}},
        {"vibrate", {{T::Object, T::Long, T::Int}, T::Void}},
        {"toast", {{T::Object, T::String}, T::Void}},
        {"previewSound", {{T::Object, T::String, T::Bool}, T::Void}},
        {"stopPreview", {{}, T::Void}},
        {"saveBackup", {{T::Object, T::String, T::String}, T::String}},
        {"takeResult", {{T::Object, T::String}, T::String}},
    };
    return m;
}

// The arguments must already match the signature in Methods(): the index is not checked, and a
// value of another type makes std::get throw.
const std::string& Str(const std::vector<JavaValue>& a, std::size_t i) { return std::get<std::string>(a[i]); }
bool Flag(const std::vector<JavaValue>& a, std::size_t i) { return std::get<bool>(a[i]); }

// Builds the JSON reply of a request. An empty key leaves its pair out, but an empty value under a
// real key is still written.
std::string Answer(bool ok, std::string_view key = {}, std::string_view value = {}, std::string_view key2 = {},
                   std::string_view value2 = {}) {
    Core::MapPtr m = Json::NewMap();
    m->Set("ok", Json(ok));
    if (!key.empty()) m->Set(key, Json(value));
    if (!key2.empty()) m->Set(key2, Json(value2));
    return Json::Write(Json(m));
}

// tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The first file of the folder, in name order, whose extension is one of exts.
std::optional<fs::path> FirstFile(const std::string& folder, std::initializer_list<std::string_view> exts) {
    if (folder.empty()) return std::nullopt;
    std::error_code ec;
    // Directory order is unspecified, so the matches are gathered and the smallest path taken,
    // which makes the choice repeatable. A folder that cannot be opened yields no entries, because
    // the error goes to ec.
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::string ext = Lower(e.path().extension().string());
        if (e.is_regular_file(ec) && std::find(exts.begin(), exts.end(), ext) != exts.end()) found.push_back(e.path());
    }
    if (found.empty()) return std::nullopt;
    return *std::min_element(found.begin(), found.end());
}

}  // namespace

std::shared_ptr<DesktopPlugin> DesktopPlugin::Install(const std::string& className, Options options) {
    // Read before options is moved into the plugin. The plugin must be owned by a shared_ptr, as
    // it is here, for weak_from_this in StartPrompt to work.
    std::int32_t sdk = options.SdkInt;
    auto plugin = std::make_shared<DesktopPlugin>(std::move(options));
    JavaBridge::Register(className, plugin);
    JavaBridge::Register("android.os.Build$VERSION", std::make_shared<BuildVersion>(sdk));
    return plugin;
}

DesktopPlugin::DesktopPlugin(Options options) : options_(std::move(options)) {
    // A phone keeps what it scheduled across restarts of the app.
    std::string text;
    // A missing file leaves plan_ null, which Summary reports as no entries.
    if (!options_.DataFolder.empty() && AtomicFile::Read(DataFile("plan.json"), text)) plan_ = Json::ParseObject(text);
}

const JavaClass::Method* DesktopPlugin::Find(std::string_view method) const {
    auto it = Methods().find(method);
    return it == Methods().end() ? nullptr : &it->second;
}

// Milliseconds since the Unix epoch, unless the options supply a clock. The "at" values of plan
// entries are compared with this number.
std::int64_t DesktopPlugin::Now() const {
    if (options_.Now) return options_.Now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string DesktopPlugin::DataFile(std::string_view name) const {
    return (fs::path(options_.DataFolder) / name).string();
}

JavaValue DesktopPlugin::Invoke(std::string_view method, const std::vector<JavaValue>& a) {
    const std::string m(method);
    if (m == "schedule") return Schedule(Str(a, 1));
    // Memory and file go together; if the file stayed, the constructor would bring the cancelled
    // plan back at the next start. Through ec, a file that is already gone does not throw.
    if (m == "cancelAll") {
        plan_.reset();
        std::error_code ec;
        fs::remove(DataFile("plan.json"), ec);
        return {};
    }
    if (m == "summary") return Summary();
    if (m == "popActions") return Drain(actions_);
    if (m == "popFired") return Drain(fired_);
    // Hands out one tap per call, oldest first, whereas popActions and popFired empty their whole
    // queue at once.
    if (m == "takeTap") {
        if (taps_.empty()) return std::string();
        std::string tap = Json::Write(Json(taps_.front()));
        taps_.pop_front();
        return tap;
    }
    if (m == "takeDeepLink") {
        // An empty queue gives a default JavaValue here, as the void methods do, while takeTap
        // gives an empty string.
        if (links_.empty()) return {};
        std::string link = links_.front();
        links_.pop_front();
        return link;
    }
    if (m == "testNotification") {
        testNotes_.push_back({Str(a, 1), Str(a, 2), Str(a, 3), Flag(a, 4)});
        return {};
    }
    // Up to SDK 32 the switch alone decides; from 33 on, Android also has the runtime permission,
    // so both must hold.
    if (m == "notificationsEnabled")
        return NotificationsOn && (options_.SdkInt <= 32 || JavaBridge::HasPermission(kPostNotifications));
    if (m == "canScheduleExact") return ExactAlarms;
    if (m == "ignoringBattery") return IgnoringBattery;
    if (m == "canFullScreen") return FullScreen;
    if (m == "openNotificationSettings" || m == "openExactAlarmSettings" || m == "openFullScreenSettings") {
        // Nothing is opened; the method's name is recorded in call order.
        opened_.push_back(m);
        return {};
    }
    if (m == "requestIgnoreBattery") {
        // The system's dialog, accepted.
        opened_.push_back(m);
        IgnoringBattery = true;
        return {};
    }
    // There is no camera here: a photo to take is picked like one from the gallery.
    if (m == "pickImage" || m == "pickSound") {
        // Only files the request: the file is chosen when takeResult asks for it. Reusing an id
        // replaces the request waiting under it.
        requests_[Str(a, 1)] = {m, m == "pickSound" ? Str(a, 2) : std::string()};
        return {};
    }
    if (m == "prompt") {
        // Index 1 is the request's id, so the prompt's own fields start at 2 and follow the order
        // of the signature in Methods().
        PromptRequest r;
        r.Title = Str(a, 2);
        r.Text = Str(a, 3);
        r.Hint = Str(a, 4);
        r.Multiline = Flag(a, 5);
        r.MaxLength = std::get<std::int32_t>(a[6]);
        r.Number = Flag(a, 7);
        r.Password = Flag(a, 8);
        r.RightToLeft = Flag(a, 9);
        r.Ok = Str(a, 10);
        r.Cancel = Str(a, 11);
        StartPrompt(Str(a, 1), std::move(r));
        return {};
    }
    if (m == "timeZoneId") return MachineZone::Id();
    if (m == "offsetMinutes") {
        // A bad argument is rethrown as a JavaException, the same type that the other failing
        // calls here raise.
        try {
            return MachineZone::OffsetMinutes(Str(a, 0), std::get<std::int64_t>(a[1]));
        } catch (const std::invalid_argument& e) {
            throw JavaException(e.what());
        }
    }
    if (m == "vibrate") {
        vibrations_.emplace_back(std::get<std::int64_t>(a[1]), std::get<std::int32_t>(a[2]));
        return {};
    }
    if (m == "toast") {
        toasts_.push_back(Str(a, 1));
        return {};
    }
    if (m == "previewSound") {
        previews_.emplace_back(Str(a, 1), Flag(a, 2));
        // An empty sound is recorded like any other, but leaves no preview playing.
        previewing_ = !Str(a, 1).empty();
        return {};
    }
    if (m == "stopPreview") {
        previewing_ = false;
        return {};
    }
    if (m == "saveBackup") return SaveBackup(Str(a, 1), Str(a, 2));
    if (m == "takeResult") return TakeResult(Str(a, 1));
    throw JavaException("java.lang.NoSuchMethodError: " + m);
}

// Returns how many entries lie strictly in the future. The plan is parsed and written to disk
// before plan_ is replaced, so a bad plan or a failed write throws with the earlier plan still in
// memory. With the clock at 1000 and entries at 1000, 1500 and 2000 the answer is 2. Entries
// without an integer "at" are stored but not counted.
std::int64_t DesktopPlugin::Schedule(const std::string& planJson) {
    Core::MapPtr plan = Json::ParseObject(planJson);
    if (!plan) throw JavaException("org.json.JSONException: the plan is not a JSON object");
    std::string error;
    if (!AtomicFile::Write(DataFile("plan.json"), planJson, &error)) throw JavaException("java.io.IOException: " + error);
    plan_ = plan;
    std::int64_t now = Now(), count = 0;
    const Json& entries = plan_->Get("entries");
    if (entries.IsList())
        for (const Json& e : *entries.AsList())
            if (e.IsMap() && e.AsMap()->Get("at").IsInt() && e.AsMap()->Get("at").AsInt() > now) ++count;
    return count;
}

std::string DesktopPlugin::Summary() const {
    // A next of 0 stands for no future entry and is reported as such. With the clock at 1000 and
    // entries at 2000, 1000 and 1500, the count is 2 and nextAt is 1500, whatever the order of the
    // list.
    std::int64_t now = Now(), count = 0, next = 0;
    const Json entries = plan_ ? plan_->Get("entries") : Json();
    if (entries.IsList())
        for (const Json& e : *entries.AsList()) {
            if (!e.IsMap() || !e.AsMap()->Get("at").IsInt()) continue;
            std::int64_t at = e.AsMap()->Get("at").AsInt();
            if (at <= now) continue;
            ++count;
            if (next == 0 || at < next) next = at;
        }
    Core::MapPtr m = Json::NewMap();
    m->Set("count", Json(count));
    m->Set("nextAt", Json(next));
    return Json::Write(Json(m));
}

// Returns the queue as a JSON array in arrival order and empties it, so each item is delivered
// once. An empty queue gives an empty array.
std::string DesktopPlugin::Drain(std::deque<Core::MapPtr>& queue) {
    Core::ListPtr list = Json::NewList(queue.size());
    for (auto& item : queue) list->push_back(Json(item));
    queue.clear();
    return Json::Write(Json(list));
}

void DesktopPlugin::StartPrompt(const std::string& id, PromptRequest request) {
    lastPrompt_ = request;
    // Filed before Begin is called, so the callback finds the request even if it is answered at
    // once.
    requests_[id] = {"prompt", {}};
    if (!options_.Prompts) return;
    // A weak reference, so an open prompt does not keep the plugin alive; an answer that arrives
    // after the plugin is gone is dropped.
    std::weak_ptr<DesktopPlugin> self = weak_from_this();
    options_.Prompts->Begin(request, [self, id](std::optional<std::string> text) {
        auto plugin = self.lock();
        // Erasing doubles as the check that the request is still waiting: it returns 0 for a
        // second answer, which is then ignored.
        if (!plugin || !plugin->requests_.erase(id)) return;
        // No text means the prompt was cancelled; an empty text is still a successful answer.
        plugin->results_[id] = text ? Answer(true, "value", *text) : Answer(false);
    });
}

// Lists unanswered requests by id. A prompt answered in the window has moved to results_ and no
// longer appears, even if its answer has not been fetched.
std::map<std::string, std::string> DesktopPlugin::Waiting() const {
    std::map<std::string, std::string> out;
    for (const auto& [id, r] : requests_) out[id] = r.Method;
    return out;
}

// An empty string means there is no answer yet, or the id is unknown. Answers stored by the window
// come first; otherwise the request is resolved on the spot. Either way the answer is removed as
// it is handed over, so a second call with the same id gets the empty string.
std::string DesktopPlugin::TakeResult(const std::string& id) {
    if (auto it = results_.find(id); it != results_.end()) {
        std::string answer = std::move(it->second);
        results_.erase(it);
        return answer;
    }
    auto it = requests_.find(id);
    if (it == requests_.end()) return {};
    std::optional<std::string> answer = Resolve(it->second);
    // Erased only after Resolve, which reads the request by reference. An unanswered request stays
    // for the next poll.
    if (answer) requests_.erase(it);
    return answer.value_or(std::string());
}

// Nothing means "keep waiting", which only a prompt can give; both pickers answer at once, even if
// with a failure.
std::optional<std::string> DesktopPlugin::Resolve(const Request& request) {
    if (request.Method == "pickImage") return PickImage();
    if (request.Method == "pickSound") return PickSound();
    // A prompt shown in the window is answered by the window; headless, by the script.
    if (options_.Prompts || prompts_.empty()) return std::nullopt;
    std::optional<std::string> text = prompts_.front();
    prompts_.pop_front();
    return text ? Answer(true, "value", *text) : Answer(false);
}

std::string DesktopPlugin::PickImage() {
    std::optional<fs::path> source;
    // Queued picks take precedence over the image folder. A queued entry without a path plays a
    // cancelled pick, and so does a folder with no matching picture.
    if (!images_.empty()) {
        std::optional<std::string> scripted = images_.front();
        images_.pop_front();
        if (!scripted) return Answer(false, "error", "cancelled");
        source = fs::path(*scripted);
    } else {
        source = FirstFile(options_.ImageFolder, {".jpg", ".jpeg", ".png", ".webp"});
        if (!source) return Answer(false, "error", "cancelled");
    }
    // The app may move or delete what it is handed; the user's own file stays where it was.
    std::error_code ec;
    // Errors from setting up the folder are not reported here; they show when the copy fails and
    // the answer becomes "io".
    fs::path folder = options_.TempFolder.empty() ? fs::temp_directory_path(ec) / "tavrel-picked"
                                                  : fs::path(options_.TempFolder);
    fs::create_directories(folder, ec);
    // The process id keeps two runs sharing the temp folder off each other's copies.
    fs::path copy = folder / ("pick-" + std::to_string(::getpid()) + "-" + std::to_string(++picks_) +
                              Lower(source->extension().string()));
    if (!fs::is_regular_file(*source, ec)) return Answer(false, "error", "missing");
    // The counter in the name keeps picks of one run apart: the first two picks of Photo.JPG in
    // process 4711 become pick-4711-1.jpg and pick-4711-2.jpg.
    fs::copy_file(*source, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) return Answer(false, "error", "io");
    // Success carries an empty "error", so that key is present in each reply of this method.
    return Answer(true, "value", copy.string(), "error", "");
}

std::string DesktopPlugin::PickSound() {
    if (!sounds_.empty()) {
        std::optional<Picked> scripted = sounds_.front();
        sounds_.pop_front();
        if (!scripted) return Answer(false);
        return Answer(true, "value", scripted->Value, "title", scripted->Title);
    }
    std::optional<fs::path> file = FirstFile(options_.SoundFolder, {".wav", ".ogg", ".mp3", ".flac"});
    if (!file) return Answer(false);
    return Answer(true, "value", "file://" + fs::absolute(*file).string(), "title", file->stem().string());
}

// Writes the text under the given name and returns the full path. The set of refused characters is
// built with an explicit length of 3, because without it the string would end before the NUL and
// that character would pass.
std::string DesktopPlugin::SaveBackup(const std::string& name, const std::string& json) {
    // The name comes from the app, but it must never pick the folder: a bare file name only.
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        throw JavaException("java.lang.IllegalArgumentException: bad file name");
    // Without a backup folder of its own, the backup goes next to the plan in the data folder.
    fs::path folder = options_.BackupFolder.empty() ? fs::path(options_.DataFolder) : fs::path(options_.BackupFolder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string path = (folder / name).string();
    std::string error;
    if (!AtomicFile::Write(path, json, &error)) throw JavaException("java.io.IOException: " + error);
    // Recorded only once the write has succeeded, so the list names no backup that failed.
    backups_.push_back(path);
    return path;
}

}  // namespace Tavrel::Platform
