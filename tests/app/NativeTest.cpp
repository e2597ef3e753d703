/*
 * Checks the calls the app makes into its Java plugin class: how call ids are built, what a failed
 * call returns and logs, how later answers are polled, and how the notification permission is
 * asked for. The tests run with no class registered, with the desktop plugin from Install(), or
 * with a small class that returns raw text. An answer that comes later reaches its callback from
 * Native::Poll(), but when the start call itself fails the callback runs at once. Pending calls
 * and registered classes are process-wide, so the fixture resets them around each test and the
 * loops that install a plugin per case reset them again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "PluginFixture.h"
#include "app/Native.h"
#include "core/J.h"
#include "core/Json.h"

using namespace Tavrel;
using Core::J;
using Core::Json;
using Platform::JavaBridge;

namespace {

using NativeTest = PluginFixture;

TEST_F(NativeTest, CallIdsCarryTheTicksInHexAndCountFromOne) {
    // A fixed tick source lets the whole id be compared. The literal begins 0x08db but the
    // expected id begins r8db, so the hex is lower case and not padded with zeros.
    Native::SetTicks([] { return std::int64_t{0x08db2f3c4d5e6f70}; });
    EXPECT_EQ(Native::NewId(), "r8db2f3c4d5e6f70_1");
    // Twice within one tick: only the counter tells them apart.
    EXPECT_EQ(Native::NewId(), "r8db2f3c4d5e6f70_2");
}

TEST_F(NativeTest, CallIdsTakeTheSystemClockByDefault) {
    // 100 ns ticks from 0001-01-01: the Unix epoch is 621355968000000000 of them.
    auto ticksNow = [] {
        // The clock counts from the Unix epoch, so its nanoseconds are divided by 100 to give
        // ticks and then shifted. One second after the epoch is 1000000000 / 100 = 10000000 ticks,
        // plus the offset.
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::system_clock::now().time_since_epoch()).count() / 100 + 621355968000000000;
    };
    // Reading the clock before and after the call brackets the id, so no exact time is needed. The
    // bounds are inclusive because all three readings may fall within one tick.
    std::int64_t before = ticksNow();
    std::string id = Native::NewId();
    std::int64_t after = ticksNow();
    std::smatch m;
    // This must be an ASSERT, as the capture group read below exists only after a match. The match
    // results point into the string, so the id has to be a named variable and not a temporary.
    ASSERT_TRUE(std::regex_match(id, m, std::regex("r([0-9a-f]+)_1"))) << id;
    std::int64_t ticks = std::stoll(m[1].str(), nullptr, 16);
    EXPECT_GE(ticks, before);
    EXPECT_LE(ticks, after);
}

TEST_F(NativeTest, ItemsKeepOnlyTheObjectsOfAnArray) {
    struct Case {
        const char* name;
        const char* json;
        std::vector<std::string> ids;
    };
    // Only objects directly inside the top-level array are kept. In the mixed case the object
    // within the inner array is skipped, which leaves a and b. Text that is cut short gives an
    // empty list, not an exception.
    const Case cases[] = {
        {"empty", "", {}},
        {"not JSON", "[{\"id\":", {}},
        {"an object", "{\"id\":\"a\"}", {}},
        {"mixed", "[1, {\"id\":\"a\"}, \"x\", null, [{\"id\":\"nested\"}], {\"id\":\"b\"}, true]", {"a", "b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> ids;
        for (const auto& m : Native::Items(c.json)) ids.push_back(J::Str(m, "id"));
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST_F(NativeTest, FailingCallsWarnAndGiveTheirDefaults) {
    // No plugin class at all: every call fails, none throws.
    EXPECT_FALSE(Native::NotificationsEnabled());
    EXPECT_EQ(Native::Schedule("{}"), 0);
    EXPECT_EQ(Native::OffsetMinutes("Asia/Tehran", kNow), 0);
    EXPECT_EQ(Native::TimeZoneId(), "");
    EXPECT_FALSE(Native::TakeDeepLink());
    EXPECT_TRUE(Native::PopActions().empty());
    // A failed Summary() is an empty map and not null, so callers can read from it directly.
    // TakeTap() does give null, the same answer as when no tap is queued.
    EXPECT_TRUE(Native::Summary()->Empty());
    EXPECT_EQ(Native::TakeTap(), nullptr);
    EXPECT_EQ(Native::SaveBackup("tavrel-2026-01-01.json", "{}"), "");
    // Nine calls were made above and each logs one line. The ASSERT also guards the indexing that
    // follows.
    ASSERT_EQ(logged_.size(), 9u);
    EXPECT_EQ(logged_[0],
              "[Tavrel] native notificationsEnabled: java.lang.ClassNotFoundException: "
              "com.orrinell.tavrel.nativekit.TavrelNative");
    // Every operation handed its activity back.
    EXPECT_EQ(JavaBridge::LiveHandles(), 0);
}

TEST_F(NativeTest, TypedCallsOfAMissingSignatureGiveEachDefault) {
    Install();
    // The template argument is the Java return type, and it takes part in the method lookup along
    // with the name and the argument types. So summary misses here by its return type, schedule by
    // long, and timeZoneId by an argument too many; only nope is an unknown name.
    Native::Args none;
    EXPECT_FALSE(Native::Call<bool>("summary", none));
    EXPECT_EQ(Native::Call<std::int32_t>("nope", none), 0);
    EXPECT_EQ(Native::Call<std::int64_t>("schedule", {std::string("{}")}), 0);
    // An optional string fails as nullopt, whereas Native::TimeZoneId() turns the same failure
    // into empty text.
    EXPECT_EQ(Native::Call<std::optional<std::string>>("timeZoneId", {true}), std::nullopt);
    EXPECT_EQ(logged_, (std::vector<std::string>{
                           "[Tavrel] native summary: java.lang.NoSuchMethodError: summary()boolean",
                           "[Tavrel] native nope: java.lang.NoSuchMethodError: nope()int",
                           "[Tavrel] native schedule: java.lang.NoSuchMethodError: schedule(String)long",
                           "[Tavrel] native timeZoneId: java.lang.NoSuchMethodError: timeZoneId(boolean)String",
                       }));
    // The class handle is kept for the life of the process; nothing else stays open.
    EXPECT_EQ(JavaBridge::LiveHandles(), 1);
}

TEST_F(NativeTest, ALaterCallThatFailsToStartAnswersAtOnceAsAFailure) {
    // No plugin: the start call itself fails, so no answer could ever come.
    std::optional<std::string> path = "unset";
    // Both results start as "unset", so a callback that never ran cannot be mistaken for one that
    // delivered nullopt or an error.
    std::string error = "unset";
    int calls = 0;
    Native::PickImage(false, [&](std::optional<std::string> p, std::string e) {
        ++calls;
        path = p;
        error = e;
    });
    // No Poll() has run yet, so the callback must have been called from within PickImage().
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(path, std::nullopt);
    EXPECT_EQ(error, "failed");
    EXPECT_FALSE(Native::HasPending());

    bool cancelled = false, ok = false;
    // Prompt() has no error argument. A start that fails is therefore reported through the cancel
    // handler, and the text handler stays silent.
    Native::Prompt("Title", std::nullopt, std::nullopt, false, 40, false, false, [&](std::string) { ok = true; },
                   [&] { cancelled = true; });
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(ok);
    std::optional<std::string> sound = "unset";
    Native::PickSound(std::nullopt, std::nullopt, [&](std::optional<std::string> s, std::string) { sound = s; });
    EXPECT_EQ(sound, std::nullopt);
    EXPECT_FALSE(Native::HasPending());
    // Nothing was polled for them, and each failure was reported once.
    Native::Poll();
    EXPECT_EQ(logged_.size(), 3u);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix and leaves the exception text open.
    EXPECT_EQ(logged_[1].rfind("[Tavrel] native prompt: ", 0), 0u) << logged_[1];
}

TEST_F(NativeTest, OnlyTheFailedStartIsDropped) {
    auto& plugin = Install();
    plugin.ScriptPrompt("kept");
    std::vector<std::string> seen;
    // A text is already scripted for this prompt, but nothing is delivered because this test never
    // calls Poll().
    Native::Prompt("A", "", "", false, 0, false, false, [&](std::string t) { seen.push_back(t); }, nullptr);
    JavaBridge::Reset();  // the plugin goes away (the kept class handle goes stale with it)
    Native::PickImage(true, [&](std::optional<std::string>, std::string e) { seen.push_back("image:" + e); });
    // Only the image callback ran. The failed start takes out its own entry, so the earlier prompt
    // keeps its handlers.
    EXPECT_EQ(seen, (std::vector<std::string>{"image:failed"}));
    EXPECT_TRUE(Native::HasPending());  // the prompt that did start still waits for its answer
}

TEST_F(NativeTest, PollRunsEveryAnswerOfThePassAndKeepsTheRestPending) {
    auto& plugin = Install();
    std::vector<std::string> seen;
    auto ok = [&](std::string t) { seen.push_back("ok:" + t); };
    auto cancelled = [&] { seen.push_back("cancelled"); };
    Native::Prompt("One", "", "", false, 0, false, false, ok, cancelled);
    Native::Prompt("Two", "", "", false, 0, false, false, ok, cancelled);
    Native::Prompt("Three", "", "", false, 0, false, false, ok, cancelled);
    Native::Poll();
    EXPECT_TRUE(seen.empty());  // nobody has typed anything yet

    plugin.ScriptPrompt("first");
    plugin.ScriptPrompt("");  // confirmed with nothing typed
    // Two answers are ready, so a single pass runs two callbacks, in the order the prompts were
    // started. The third prompt has no answer and stays pending.
    Native::Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"ok:first", "ok:"}));
    EXPECT_TRUE(Native::HasPending());

    // A scripted nullopt is a cancel. The empty string above was a confirmed prompt, so it went to
    // the ok handler with empty text.
    plugin.ScriptPrompt(std::nullopt);
    Native::Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"ok:first", "ok:", "cancelled"}));
    EXPECT_FALSE(Native::HasPending());
    EXPECT_EQ(JavaBridge::LiveHandles(), 1);
}

TEST_F(NativeTest, PromptPassesItsLookAndACancelWithoutHandlerDoesNothing) {
    auto& plugin = Install();
    Native::Prompt(std::nullopt, "typed", "hint", true, 120, true, true, nullptr, nullptr);
    const auto& asked = plugin.LastPrompt();
    // The title was nullopt and reaches the plugin as an empty string.
    EXPECT_EQ(asked.Title, "");
    EXPECT_EQ(asked.Text, "typed");
    EXPECT_EQ(asked.Hint, "hint");
    EXPECT_TRUE(asked.Multiline && asked.Number && asked.Password);
    EXPECT_EQ(asked.MaxLength, 120);
    EXPECT_TRUE(asked.RightToLeft);  // Persian is the default language
    // Prompt() has no parameter for the button text, so Native must supply it.
    EXPECT_FALSE(asked.Ok.empty());
    plugin.ScriptPrompt(std::nullopt);
    // The cancel finds a null handler, which has to be skipped. The id must still be dropped, or
    // later passes would keep asking for it.
    Native::Poll();
    EXPECT_FALSE(Native::HasPending());
}

TEST_F(NativeTest, ACallbackThatThrowsIsLoggedAndItsIdStillGoes) {
    auto& plugin = Install();
    plugin.ScriptPrompt("x");
    plugin.ScriptPrompt("y");
    std::vector<std::string> seen;
    // The first handler throws on "x". Poll() has to catch that, log its message and go on to the
    // second prompt in the same pass.
    Native::Prompt("", "", "", false, 0, false, false, [](std::string) { throw std::runtime_error("boom"); }, nullptr);
    Native::Prompt("", "", "", false, 0, false, false, [&](std::string t) { seen.push_back(t); }, nullptr);
    Native::Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"y"}));
    EXPECT_FALSE(Native::HasPending());
    EXPECT_EQ(logged_, (std::vector<std::string>{"[Tavrel] native callback: boom"}));
}

TEST_F(NativeTest, ACallbackMayStartACallThatIsPolledFromTheNextPass) {
    auto& plugin = Install();
    plugin.ScriptPrompt("first");
    plugin.ScriptPrompt("second");
    std::vector<std::string> seen;
    // The inner handler runs in a later Poll(), when the outer one has already finished. Its
    // reference to seen stays valid because seen belongs to the test body.
    Native::Prompt("", "", "", false, 0, false, false,
                   [&](std::string t) {
                       seen.push_back(t);
                       Native::Prompt("", "", "", false, 0, false, false,
                                      [&](std::string u) { seen.push_back(u); }, nullptr);
                   },
                   nullptr);
    // Both texts are scripted before this pass, so "second" could be had as soon as the inner
    // prompt starts. It is still held back, because a pass does not visit calls added while it
    // runs.
    Native::Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(Native::HasPending());
    Native::Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

// Answers "takeResult" with whatever text the test gives, so answers a phone might send can be tried.
class RawPlugin : public Platform::JavaClass {
public:
    // Knows just two methods, and null tells the bridge that a name does not exist. The signatures
    // have to match what Native looks up, or the start call would fail before an answer could be
    // tried. The Method objects are static because pointers to them are handed out.
    const Method* Find(std::string_view m) const override {
        static const Method pick{{Platform::JavaType::Object, Platform::JavaType::String, Platform::JavaType::Bool},
                                 Platform::JavaType::Void},
            take{{Platform::JavaType::Object, Platform::JavaType::String}, Platform::JavaType::String};
        return m == "pickImage" ? &pick : m == "takeResult" ? &take : nullptr;
    }
    // The arguments are ignored, so the same text is returned for whatever id is asked. pickImage
    // is declared Void and gets an empty value.
    Platform::JavaValue Invoke(std::string_view m, const std::vector<Platform::JavaValue>&) override {
        if (m == "takeResult") return answer;
        return {};
    }
    Platform::JavaValue answer;
};

TEST_F(NativeTest, PickedImageAnswersAreReadTolerantly) {
    struct Case {
        const char* name;
        Platform::JavaValue answer;
        // Tells whether one Poll() should run the callback. If not, the path and error below are
        // simply the untouched starting values.
        bool answered;
        std::optional<std::string> path;
        std::string error;
    };
    // A path is used only when ok is true, so the first case drops its value and passes on the
    // error. [1] does count as an answer, without ok or error, and ends the call with nullopt and
    // an empty error instead of leaving it pending.
    const Case cases[] = {
        {"no ok counts as a failure", std::string("{\"value\":\"/p.jpg\",\"error\":\"denied\"}"), true,
         std::nullopt, "denied"},
        {"ok", std::string("{\"ok\":true,\"value\":\"/p.jpg\"}"), true, "/p.jpg", ""},
        {"not an object", std::string("[1]"), true, std::nullopt, ""},
        {"empty text is not an answer yet", std::string(""), false, std::nullopt, ""},
        {"null is not an answer yet", Platform::JavaValue{}, false, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // The rows share one process. Both resets are needed, since the unanswered rows leave a
        // call pending and each row registers its own plugin under the same class name.
        JavaBridge::Reset();
        Native::Reset();
        auto plugin = std::make_shared<RawPlugin>();
        plugin->answer = c.answer;
        JavaBridge::Register(std::string(Native::Class), plugin);
        bool called = false;
        std::optional<std::string> path;
        std::string error;
        Native::PickImage(false, [&](std::optional<std::string> p, std::string e) {
            called = true;
            path = p;
            error = e;
        });
        Native::Poll();
        EXPECT_EQ(called, c.answered) << c.name;
        EXPECT_EQ(Native::HasPending(), !c.answered) << c.name;
        EXPECT_EQ(path, c.path) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// One row of the table below: the state of the phone, the user's answer to a prompt, and the
// outcome. The last three fields are the value given to the callback, the number of permission
// requests and the settings screens opened.
struct PermissionCase {
    const char* name;
    std::int32_t sdk;
    bool switchedOn;
    bool granted;      // granted before the request
    bool grantAnswer;  // the user's answer to the prompt
    bool done;
    std::size_t prompts;
    std::vector<std::string> opened;
};

TEST_F(NativeTest, RequestNotificationsAsksTheWayEachAndroidDoes) {
    // Android has a runtime permission for notifications from API 33, so 34 can prompt and 32 can
    // only open the settings. With the permission granted but the switch off, a prompt would
    // change nothing, so the settings open directly. Whenever they open, the callback gets false
    // without waiting for what the user does there.
    const PermissionCase cases[] = {
        {"already enabled", 34, true, true, true, true, 0, {}},
        {"prompt granted", 34, true, false, true, true, 1, {}},
        {"prompt denied", 34, true, false, false, false, 1, {"openNotificationSettings"}},
        {"granted but switched off", 34, false, true, true, false, 0, {"openNotificationSettings"}},
        {"older Android", 32, false, false, true, false, 0, {"openNotificationSettings"}},
    };
    for (const PermissionCase& c : cases) {
        // Row one grants the permission and row two expects to be prompted for it, so grants and
        // recorded requests must start out empty in each round.
        JavaBridge::Reset();
        Native::Reset();
        Platform::DesktopPlugin::Options o;
        o.SdkInt = c.sdk;
        auto& plugin = Install(std::move(o));
        plugin.NotificationsOn = c.switchedOn;
        if (c.granted) JavaBridge::Grant(std::string(Native::PostNotifications));
        JavaBridge::SetPermissionAnswer(c.grantAnswer);
        std::optional<bool> done;
        Native::RequestNotifications([&](bool ok) { done = ok; });
        // There is no Poll() before this check: the permission answer arrives during the request
        // itself.
        EXPECT_EQ(done, c.done) << c.name;
        EXPECT_EQ(JavaBridge::Requested().size(), c.prompts) << c.name;
        EXPECT_EQ(plugin.Opened(), c.opened) << c.name;
    }
    // The plugin of the last row, with version 32, is still installed. Once the bridge is reset
    // the version falls back to 0.
    EXPECT_EQ(Native::SdkInt(), 32);
    JavaBridge::Reset();
    EXPECT_EQ(Native::SdkInt(), 0);
}

}  // namespace
