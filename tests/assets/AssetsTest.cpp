// The resources the build lays out: every path the tables list loads, every icon name the code
// uses is in the icon table, and the synthesised sounds are what their generator says.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "Tables.h"
#include "core/GoalV.h"
#include "core/QuitV.h"
#include "core/RewardV.h"
#include "core/TaskV.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "rules/Rewards.h"

namespace Tavrel::Platform {
namespace {

struct AssetsTest : ::testing::Test {
    Resources res{TAVREL_ASSETS_DIR};
    std::vector<std::string> warnings;
    Log::Sink old;
    void SetUp() override {
        // The sink ignores the level, so an empty list means that nothing at all was logged. It
        // captures this fixture, so TearDown must put the old sink back before the fixture is
        // destroyed.
        old = Log::SetSink([this](Log::Level, std::string_view m) { warnings.emplace_back(m); });
    }
    void TearDown() override { Log::SetSink(old); }
};

TEST_F(AssetsTest, EveryListedPathLoads) {
    int loaded = 0;
    for (const auto& name : Assets::Keys("icons.tsv")) loaded += res.Sprite("Tavrel/Icons/" + name) != nullptr;
    // The prefix of the path chooses the loader, and a path with none of the known prefixes is
    // loaded as a sprite. A new kind of resource needs its own branch here.
    for (const auto& path : Assets::Keys("resources.tsv")) {
        std::string full = "Tavrel/" + path;
        if (path.starts_with("Sfx/")) loaded += res.Clip(full) != nullptr;
        else if (path.starts_with("Fonts/")) loaded += res.Font(full) != nullptr;
        else if (path.starts_with("UI/")) loaded += res.Label(full) != nullptr;
        else loaded += res.Sprite(full) != nullptr;
    }
    // The message is built only when the check fails, so begin() is not dereferenced on an empty
    // set.
    EXPECT_TRUE(res.Missing().empty()) << *res.Missing().begin();
    EXPECT_TRUE(warnings.empty());
    // Without a lower bound, empty or cut-off tables would pass, because the loops would have
    // nothing to load.
    EXPECT_GT(loaded, 200);
}

TEST_F(AssetsTest, TheLabelTemplatesNameFontsThatLoad) {
    for (const char* path : {"Tavrel/UI/Label", "Tavrel/UI/LabelBold"}) {
        auto label = res.Label(path);
        ASSERT_TRUE(label) << path;
        // Templates hold bare font names; the folder is put in front here.
        EXPECT_TRUE(res.Font("Tavrel/Fonts/" + label->Font)) << path;
        for (const auto& f : label->Fallbacks) EXPECT_TRUE(res.Font("Tavrel/Fonts/" + f)) << path << " " << f;
    }
}

TEST_F(AssetsTest, IconNamesTheCodeUsesAreInTheIconTable) {
    auto names = Assets::Keys("icons.tsv");
    std::set<std::string> table(names.begin(), names.end());
    // The set drops repeats, so a smaller size than the list reveals a duplicate.
    EXPECT_EQ(table.size(), names.size()) << "a name is listed twice";
    EXPECT_TRUE(table.count("circle")) << "the stand-in for names without an image";
    for (const auto& badge : Core::Rewards::Badges()) {
        // A badge may have no icon; only a name that is given has to be in the table.
        if (!badge.Icon.empty()) {
            EXPECT_TRUE(table.count(badge.Icon)) << "badge " << badge.Code << ": " << badge.Icon;
        }
    }
    // The records have no fields set, so Icon() returns the default for its kind.
    auto blank = [](const char* kind) { return std::make_shared<Core::Doc>(kind, "x"); };
    for (const std::string& icon : {Core::TaskV(blank("task")).Icon(), Core::GoalV(blank("goal")).Icon(),
                                    Core::QuitV(blank("quit")).Icon(), Core::RewardV(blank("reward")).Icon()})
        EXPECT_TRUE(table.count(icon)) << "record default " << icon;
}

TEST_F(AssetsTest, EveryMascotFrameHasItsTalkingAndBlinkingFrameAtTheCharactersShape) {
    auto paths = Assets::Keys("resources.tsv");
    std::set<std::string> all(paths.begin(), paths.end());
    int frames = 0;
    for (const auto& path : paths) {
        // Only base frames go on. Without this skip a "_talk" frame would itself be asked for a
        // "_talk_talk" one.
        if (!path.starts_with("Char/") || path.ends_with("_talk") || path.ends_with("_blink")) continue;
        ++frames;
        EXPECT_TRUE(all.count(path + "_talk")) << path;
        EXPECT_TRUE(all.count(path + "_blink")) << path;
        auto t = res.Texture("Tavrel/" + path);
        ASSERT_TRUE(t) << path;
        EXPECT_EQ(t->Width(), 534) << path;  // drawn at 534 x 789, the ratio the mascot view uses
        EXPECT_EQ(t->Height(), 789) << path;
    }
    EXPECT_TRUE(all.count("Char/idle_happy")) << "the frame every fallback ends at";
    // Keeps the test from passing on a list with few or no mascot frames.
    EXPECT_GE(frames, 14);
}

TEST_F(AssetsTest, VoiceClipsAreNotShippedAndReadAsSilence) {
    // An absent clip comes back as null, not as an exception or an empty clip.
    EXPECT_FALSE(res.Clip("Tavrel/Voice/hello_first"));
}

// sounds.tsv as the generator wrote it: name -> frames.
std::map<std::string, std::int64_t> StatedLengths() {
    // Blank lines and those starting with "#" are skipped, and columns after the second are
    // ignored. A missing file gives an empty map, which the caller's size check catches; an
    // unreadable number is stored as 0 and then fails against the real clip.
    std::map<std::string, std::int64_t> stated;
    std::ifstream in(std::string(TAVREL_ASSETS_DIR) + "/Tavrel/Sfx/sounds.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cells(line);
        std::string name;
        std::int64_t frames = 0;
        // Cells are split at any white space, so a sound's name cannot contain a space.
        cells >> name >> frames;
        stated[name] = frames;
    }
    return stated;
}

TEST_F(AssetsTest, SoundsDecodeToTheLengthsTheirGeneratorStates) {
    auto stated = StatedLengths();
    ASSERT_EQ(stated.size(), 21u);  // 11 interface sounds and 10 notification sounds
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const auto& [name, frames] : stated) {
        auto clip = res.Clip("Tavrel/Sfx/" + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Frames(), frames) << name;
        EXPECT_EQ(clip->SampleRate(), 44100) << name;
        EXPECT_EQ(clip->Channels(), 1) << name;
        // At 44100 frames a second the limits come to 66150 frames for names starting with "sfx_"
        // and 198450 for the others.
        double most = name.starts_with("sfx_") ? 1.5 : 4.5;  // interface sounds stay short
        EXPECT_LE(clip->Length(), most) << name;
        const auto& s = clip->Samples();
        int peak = 0;
        // Samples are widened to int before abs, so the lowest 16-bit value, -32768, gives 32768
        // and fails the clipping check.
        for (auto v : s) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 20000) << name << " is audible";
        EXPECT_LT(peak, 32767) << name << " does not clip";
        // A jump from silence to a loud first sample, or back from a loud last one, would be heard
        // as a click.
        EXPECT_LT(std::abs(int(s.front())) + std::abs(int(s.back())), 200) << name << " starts and ends quietly";
        // Each clip is compared with those already accepted, so every pair is checked once: 210
        // pairs for 21 sounds.
        for (const auto& other : clips) EXPECT_NE(other->Samples(), s) << name << " sounds like " << other->Name();
        clips.push_back(clip);
    }
}

}  // namespace
}  // namespace Tavrel::Platform
