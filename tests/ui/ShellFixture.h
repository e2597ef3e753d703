#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Native.h"
#include "core/Sink.h"
#include "loc/Loc.h"
#include "platform/DesktopPlugin.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/JavaBridge.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Space.h"
#include "ui/Art.h"
#include "ui/Feedback.h"
#include "ui/ScreenLink.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/View.h"
#include "UiFixture.h"

namespace Tavrel::UI {

// A screen that counts what the shell asks of it and builds a tall scrolling column.
class Probe : public View {
public:
    struct Counts {
        int Builds = 0, Shows = 0, Hides = 0;
    };
    Probe(std::string name, bool tabRoot, std::shared_ptr<Counts> counts = std::make_shared<Counts>())
        : name_(std::move(name)), tabRoot_(tabRoot), counts_(std::move(counts)) {}

    bool Redraws = true;
    bool HandlesBack = false;
    bool Throws = false;

    std::string Name() const override { return name_; }
    bool IsTabRoot() const override { return tabRoot_; }
    bool RedrawOnChange() const override { return Redraws; }
    bool OnBack() override { return HandlesBack; }
    void OnShow() override { ++counts_->Shows; }
    void OnHide() override { ++counts_->Hides; }
    void Build(Platform::Object* body) override {
        ++counts_->Builds;
        Header(body, name_, !tabRoot_);
        Platform::Object* column = &Body(body)->Owner();
        UIX::Label(column, name_, 15, std::nullopt, false, std::nullopt, true, "Marker");
        if (Throws) throw std::runtime_error("no records");
        UIX::Space(column, 3000);
    }
    const Counts& Seen() const { return *counts_; }

private:
    std::string name_;
    bool tabRoot_;
    std::shared_ptr<Counts> counts_;
};

// A shell on a headless 420 x 900 screen at 100 frames a second (so instants fall on frames),
// whose screens are probes named after the classes the shell asks for, with the desktop plugin
// installed over a temporary folder and the log kept. A hosted test boots the real app over the
// same folder on a fixed time instead, and takes the shell the app makes.
struct ShellTest : ::testing::Test {
    // 2026-03-10, a Tuesday, 10:00 UTC.
    static constexpr std::int64_t Start = 1773136800000;
    bool Hosted = false;
    std::int64_t now = Start;
    Platform::Driver d{420, 900, 100};
    Platform::Object* host = nullptr;
    Platform::Handle<Platform::Object> hostRef;
    Shell* shell = nullptr;
    std::vector<std::string> made;
    std::vector<std::string> logged;
    int movedToBack = 0;
    std::string root;
    std::shared_ptr<Platform::DesktopPlugin> plugin;

    void SetUp() override {
        UiTest::Stage();
        Platform::JavaBridge::Reset();
        Native::Reset();
        char pattern[] = "/tmp/tavrel-shell-XXXXXX";
        root = mkdtemp(pattern);
        Platform::DesktopPlugin::Options o;
        o.DataFolder = root + "/data";
        o.TempFolder = root + "/tmp";
        std::filesystem::create_directories(o.DataFolder);
        plugin = Platform::DesktopPlugin::Install(std::string(Native::Class), std::move(o));
        saved_ = Platform::Log::SetSink([this](Platform::Log::Level, std::string_view m) { logged.emplace_back(m); });

        ScreenLink::Reset();
        ScreenLink::MakeScreen = [this](std::string_view name) -> std::unique_ptr<View> {
            made.emplace_back(name);
            bool tabRoot = name == "TodayScreen" || name == "TasksScreen" || name == "FocusScreen" ||
                           name == "VessaScreen" || name == "StatsScreen" || name == "MoreScreen";
            return std::make_unique<Probe>(std::string(name), tabRoot);
        };
        ScreenLink::MoveTaskToBack = [this] { ++movedToBack; };
        if (Hosted) {
            App::Options options;
            options.DataFolder = root + "/app";
            options.NowMs = [this] { return now; };
            App::Boot(d.Scene(), std::move(options));
            host = &App::I()->Owner();
            shell = App::Screens();
            // The host applies its own look; the tests read the staged one.
            Core::Loc::Lang = "en";
            Theme::Apply(false);
            shell->Rebuild();
            made.clear();
        } else {
            host = d.Scene().Create("Tavrel");
            shell = Shell::Create(host);
        }
        hostRef = host->Ref();
        d.Frames(2);  // the first frame has no frame time
    }

    void TearDown() override {
        if (Platform::Object* h = hostRef.Get()) h->Destroy();
        d.Frames(1);
        ScreenLink::Reset();
        Platform::Log::SetSink(saved_);
        Native::Reset();
        Platform::JavaBridge::Reset();
        std::filesystem::remove_all(root);
        Core::Loc::Lang = "fa";
        Theme::Apply(false);
    }

    Probe* Top() const { return dynamic_cast<Probe*>(shell->Top()); }
    std::vector<std::string> StackNames() const {
        std::vector<std::string> names;
        for (auto& s : shell->Stack()) names.push_back(s->Name());
        return names;
    }
    static Platform::Rect At(const Platform::Object& o) { return Platform::Space::TopLeft(o); }
    // The tab cells' labels, left to right on screen.
    std::vector<std::string> TabLabels() const {
        std::vector<std::pair<float, std::string>> cells;
        Platform::Object* bar = shell->Tabs()->Find("Bar");
        for (int i = 0; bar && i < bar->ChildCount(); ++i) {
            Platform::Object* cell = bar->Child(i);
            if (cell->Destroyed() || cell->Name() != "Tab") continue;
            auto* text = cell->Find("Text")->Get<Platform::Label>();
            cells.emplace_back(At(*cell).X, text->Value);
        }
        std::sort(cells.begin(), cells.end());
        std::vector<std::string> labels;
        for (auto& c : cells) labels.push_back(c.second);
        return labels;
    }
    // Live descendants with that name, in tree order.
    static std::vector<Platform::Object*> All(Platform::Object* under, std::string_view name) {
        std::vector<Platform::Object*> out;
        std::function<void(Platform::Object*)> walk = [&](Platform::Object* o) {
            for (int i = 0; i < o->ChildCount(); ++i) {
                Platform::Object* c = o->Child(i);
                if (c->Destroyed()) continue;
                if (c->Name() == name) out.push_back(c);
                walk(c);
            }
        };
        walk(under);
        return out;
    }
    // The icon button under `under` that shows that icon.
    static Platform::Object* IconButton(Platform::Object* under, std::string_view icon) {
        for (Platform::Object* b : All(under, "IconButton"))
            for (Platform::Object* i : All(b, "Icon"))
                if (i->Get<Platform::Image>()->Sprite == Art::Icon(icon)) return b;
        return nullptr;
    }
    // Where gallery pictures go.
    static std::string Picture(const std::string& name) {
        std::filesystem::create_directories(TAVREL_GALLERY_DIR);
        return std::string(TAVREL_GALLERY_DIR) + "/" + name;
    }

private:
    Platform::Log::Sink saved_;
};

struct HostedShellTest : ShellTest {
    HostedShellTest() { Hosted = true; }
};

}  // namespace Tavrel::UI
