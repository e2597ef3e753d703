/*
 * Follows a sign-in from opening the service's page to holding a token, with a fake device that
 * records opened pages and preferences. StartSignIn stores a fresh nonce and opens the page;
 * HandleDeepLink takes the link that comes back and either ends the attempt with an error or
 * trades the code for a token, which uses up the nonce. The order matters: a code counts only
 * after StartSignIn in the same run and while the nonce is still stored. The tests without the
 * fixture cover the helpers on that path: link parsing, cleaning of outside text and random
 * strings.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>

#include "SyncHarness.h"

namespace SyncTest {
namespace {

// An empty string passes too, so a caller has to check the length separately.
bool AllFromAlphabet(std::string_view s) {
    return s.find_first_not_of(Sync::Alphabet) == std::string_view::npos;
}

using SigningIn = SyncHarness;

TEST_F(SigningIn, StartOpensTheServicePageWithDeviceNonceAndLanguage) {
    Loc::Lang = "ja";
    // Planted so that the check below shows a new attempt clearing the old error.
    sync_->LastError = "old";
    sync_->StartSignIn();
    std::string key = device_->Pref("tav.device");
    std::string nonce = device_->Pref("tav.nonce");
    // The key is "tav_" plus 28 random characters. The check is fatal because substr(4) throws on
    // a string shorter than four.
    ASSERT_EQ(key.size(), 32u);
    EXPECT_TRUE(key.starts_with("tav_"));
    EXPECT_TRUE(AllFromAlphabet(key.substr(4)));
    ASSERT_EQ(nonce.size(), 40u);
    EXPECT_TRUE(AllFromAlphabet(nonce));
    ASSERT_EQ(device_->Opened.size(), 1u);
    EXPECT_EQ(device_->Opened[0],
              service_.Site() + "/Tavrel/oauth/start?device=" + key + "&nonce=" + nonce + "&lang=ja");
    EXPECT_EQ(sync_->Status, State::SigningIn);
    EXPECT_EQ(sync_->LastError, "");
    // One notification covers the whole step, although the status, the error and the preferences
    // all change in it.
    EXPECT_EQ(changes_, 1);

    // Starting again without finishing replaces the nonce, so a code made for the first attempt no
    // longer matches; the device key stays.
    sync_->StartSignIn();
    EXPECT_NE(device_->Pref("tav.nonce"), nonce) << "every sign-in takes a new nonce";
    EXPECT_EQ(device_->Pref("tav.device"), key);
}

TEST_F(SigningIn, DeviceKeyIsMadeOnceAndSurvivesRestarts) {
    std::string key = sync_->DeviceKey();
    Restart();
    EXPECT_EQ(sync_->DeviceKey(), key);
    // The key lives in the preferences file, so deleting it and restarting acts like a fresh
    // installation.
    fs::remove(dir_ / "prefs.json");
    Restart();
    EXPECT_NE(sync_->DeviceKey(), key) << "a new installation gets its own";
}

TEST_F(SigningIn, CodeIsTradedForTokenAndAccount) {
    // A non-zero value lets the check for 0 below tell a reset from a cursor that was never set.
    store_->Cursor = 77;
    SignIn();
    ASSERT_EQ(service_.Count("/api/app/token"), 1);
    MapPtr body;
    for (auto& r : service_.Requests())
        if (r.Path == "/Tavrel/api/app/token") body = Json::ParseObject(r.Body);
    ASSERT_TRUE(body);
    // The fields are compared as an ordered list, so a missing, extra or reordered field fails; a
    // new field in the exchange must be added here as well.
    std::vector<std::string> keys;
    for (auto& [k, v] : *body) keys.push_back(k.Str());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"code", "nonce", "device", "deviceName", "platform", "model", "appVersion"}));
    EXPECT_EQ(body->Get("nonce").AsString().size(), 40u);
    EXPECT_EQ(body->Get("device").AsString(), device_->Pref("tav.device"));
    EXPECT_EQ(body->Get("deviceName").AsString(), "Ann's phone");
    EXPECT_EQ(body->Get("platform").AsString(), "linux");
    EXPECT_EQ(body->Get("model").AsString(), "Pixel 7");
    EXPECT_EQ(body->Get("appVersion").AsString(), "1.2.0");
    // The stand-in's codes hold "+", "/" and "=": they came through the link escaped and intact.
    EXPECT_NE(body->Get("code").AsString().find("c+"), std::string::npos);

    EXPECT_EQ(sync_->Token(), service_.LastToken());
    EXPECT_EQ(sync_->Status, State::Approved);
    EXPECT_EQ(sync_->Email, "ann@tavrel.test");
    EXPECT_EQ(sync_->AccountName, "Ann");
    EXPECT_EQ(device_->Pref("tav.status"), "approved");
    EXPECT_EQ(device_->Pref("tav.email"), "ann@tavrel.test");
    EXPECT_FALSE(device_->Has("tav.nonce"));
    EXPECT_EQ(store_->Cursor, 0);
    EXPECT_EQ(service_.Count("/api/app/me"), 1) << "the account is refreshed right after";
    EXPECT_EQ(sync_->Username(), "ann");
    EXPECT_EQ(device_->Pref("tav.profile"), R"({"username":"ann"})");
    // The whole list is compared, so a second entry would fail too, and stopping here protects the
    // index on the next line.
    ASSERT_EQ(LogTypes(), std::vector<std::string>{"account.signin"});
    EXPECT_EQ(Json::Write(logs_[0].Data), R"({"email":"ann@tavrel.test"})");
}

TEST_F(SigningIn, PendingAccountSignsInAsPending) {
    // The exchange succeeds for an account still waiting for approval; the status follows the
    // account and is not assumed from the success.
    SignIn("pat@tavrel.test");
    EXPECT_EQ(sync_->Status, State::Pending);
    EXPECT_EQ(device_->Pref("tav.status"), "pending");
}

// An error outranks a code in the same link, and that code is not sent. Decoding turns "+" into a
// space before "%2B" becomes a plus, so "no+access%2Bmore" is shown as "no access+more".
TEST_F(SigningIn, ErrorLinksEndTheSignIn) {
    struct Case {
        const char* name;
        const char* link;
        std::string lastError;
    } cases[] = {
        {"cancelled", "tavrel://auth?error=cancelled", Loc::T("acc.cancelled")},
        {"other word", "tavrel://auth?error=denied", Loc::T("acc.signInFailed", "why", "denied")},
        {"code and error", "tavrel://auth?code=abc&error=denied", Loc::T("acc.signInFailed", "why", "denied")},
        {"plus and escapes", "tavrel://auth?error=no+access%2Bmore",
         Loc::T("acc.signInFailed", "why", "no access+more")},
    };
    for (auto& c : cases) {
        sync_->StartSignIn();
        // StartSignIn notifies as well, so the counter is cleared after it and the expected 1
        // belongs to the link alone.
        changes_ = 0;
        sync_->HandleDeepLink(c.link);
        EXPECT_EQ(sync_->Status, State::SignedOut) << c.name;
        EXPECT_EQ(sync_->LastError, c.lastError) << c.name;
        EXPECT_EQ(changes_, 1) << c.name;
        EXPECT_FALSE(device_->Has("tav.nonce")) << c.name;
    }
    // Lets any request still on its way finish, so that the count of 0 means something.
    Settle();
    EXPECT_EQ(service_.Count("/api/app/token"), 0);
}

// SignedOut is for an app without a token. Here the token of the first sign-in is kept, and the
// status stays as the second StartSignIn left it.
TEST_F(SigningIn, ErrorKeepsTheStateOfAStoredToken) {
    SignIn();
    sync_->StartSignIn();
    sync_->HandleDeepLink("tavrel://auth?error=cancelled");
    EXPECT_EQ(sync_->Status, State::SigningIn);
    EXPECT_FALSE(sync_->Token().empty());
}

TEST_F(SigningIn, LinksWithoutCodeOrErrorAreIgnored) {
    sync_->StartSignIn();
    // Empty values and names without "=" count as absent, and "code=abc" after "#" is in the
    // fragment, not the query. The attempt and its nonce survive such links, so a proper one can
    // still finish the sign-in.
    for (const char* link : {"", "tavrel://auth", "tavrel://auth?", "tavrel://auth?code=&error=",
                             "tavrel://auth?code&error", "tavrel://auth?state=1#code=abc"}) {
        changes_ = 0;
        sync_->HandleDeepLink(link);
        EXPECT_EQ(sync_->Status, State::SigningIn) << link;
        EXPECT_EQ(changes_, 0) << link;
    }
    Settle();
    EXPECT_EQ(service_.Count("/api/app/token"), 0);
    EXPECT_TRUE(device_->Has("tav.nonce"));
}

// The query runs from the first "?" to the "#" and is split at "&" and "=" before escapes are
// decoded. That is why "%2F%3D%26" stays one value, "/=&". In "%zz%4" neither escape has two hex
// digits, so both are kept as they are.
TEST(SyncQuery, ReadsLinkParameters) {
    using Map = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        const char* link;
        Map expected;
    } cases[] = {
        {"no query", "tavrel://auth", {}},
        {"plain", "tavrel://auth?code=abc&x=1", {{"code", "abc"}, {"x", "1"}}},
        {"plus is a space, escaped plus is a plus", "a?code=a+b%2Bc", {{"code", "a b+c"}}},
        {"escaped name and value", "a?%63ode=%2F%3D%26", {{"code", "/=&"}}},
        {"cut at the fragment", "a?code=abc#error=x&y=2", {{"code", "abc"}}},
        {"only the first question mark", "a?code=a?b", {{"code", "a?b"}}},
        {"no equals sign or no name", "a?code&=x&error", {}},
        {"empty value kept", "a?error=", {{"error", ""}}},
        {"later duplicate wins", "a?code=1&code=2", {{"code", "2"}}},
        {"broken escape stays", "a?code=%zz%4", {{"code", "%zz%4"}}},
    };
    for (auto& c : cases) EXPECT_EQ(Sync::Query(c.link), c.expected) << c.name;
}

// A link that nobody asked for must not sign the app in: codes are taken only while a sign-in
// started here waits, with its nonce, and each nonce serves one exchange.
TEST_F(SigningIn, CodesAreTakenOnlyForASignInUnderWay) {
    // An attacker's code, made for the attacker's own device and nonce.
    std::string forged =
        service_.SignIn(service_.Site() + "/Tavrel/oauth/start?device=tav_evil&nonce=evilnonce", "pat@tavrel.test");

    sync_->HandleDeepLink(forged);  // no sign-in under way
    Settle();
    EXPECT_EQ(service_.Count("/api/app/token"), 0);
    EXPECT_EQ(sync_->Status, State::SignedOut);

    // That a sign-in is waiting is not restored from the stored nonce, so one interrupted by a
    // restart has to be started again.
    device_->SetPref("tav.nonce", "left-from-an-earlier-run");
    Restart();  // a nonce stored, but this run started no sign-in
    sync_->HandleDeepLink(forged);
    Settle();
    EXPECT_EQ(service_.Count("/api/app/token"), 0);

    sync_->StartSignIn();
    // The reverse of the case above: the attempt is waiting but the nonce is gone. Both are needed
    // before a code is sent.
    device_->DeletePref("tav.nonce");  // a sign-in under way without its nonce
    sync_->HandleDeepLink(forged);
    Settle();
    EXPECT_EQ(service_.Count("/api/app/token"), 0);
    EXPECT_TRUE(sync_->Token().empty());

    // Under way and with a nonce, the service refuses a code made for another nonce.
    sync_->StartSignIn();
    sync_->HandleDeepLink(forged);
    Settle();
    // Both conditions hold this time, so the code does reach the service, as the first exchange of
    // this test. The refusal still uses up the nonce.
    EXPECT_EQ(service_.Count("/api/app/token"), 1);
    EXPECT_EQ(sync_->Status, State::SignedOut);
    EXPECT_EQ(sync_->LastError, Loc::T("acc.signInFailed", "why", "bad_nonce"));
    EXPECT_TRUE(sync_->Token().empty());
    EXPECT_FALSE(device_->Has("tav.nonce"));
}

TEST_F(SigningIn, OneExchangePerNonce) {
    sync_->StartSignIn();
    std::string start = device_->Opened.back();
    std::string first = service_.SignIn(start, "ann@tavrel.test");
    // Both codes are made for the same nonce, so a mismatch cannot be what stops the second; the
    // limit of one exchange is.
    std::string second = service_.SignIn(start, "pat@tavrel.test");
    sync_->HandleDeepLink(first);
    sync_->HandleDeepLink(second);  // while the first is still on its way
    Settle();
    sync_->HandleDeepLink(second);  // and after it
    Settle();
    EXPECT_EQ(service_.Count("/api/app/token"), 1);
    EXPECT_EQ(sync_->Email, "ann@tavrel.test");
    EXPECT_EQ(sync_->Status, State::Approved);
}

TEST_F(SigningIn, FailedExchangeSignsOutWithTheServiceWord) {
    sync_->StartSignIn();
    std::string link = service_.SignIn(device_->Opened.back(), "ann@tavrel.test");
    // The service's word is cleaned before it is shown, just like the error of a link: the angle
    // brackets come out as single angle quotes.
    service_.FailNext("/api/app/token", Fault::Code(400, R"({"ok":false,"error":"<b>gone</b>"})"));
    sync_->HandleDeepLink(link);
    Settle();
    EXPECT_EQ(sync_->Status, State::SignedOut);
    EXPECT_EQ(sync_->LastError, Loc::T("acc.signInFailed", "why", "\u2039b\u203Agone\u2039/b\u203A"));
    EXPECT_FALSE(device_->Has("tav.nonce"));
    // The sign-in entry is logged only once an exchange has succeeded.
    EXPECT_TRUE(logs_.empty());

    // A success without a token is a failure too.
    sync_->StartSignIn();
    link = service_.SignIn(device_->Opened.back(), "ann@tavrel.test");
    // Status 200 with ok true counts as a successful request, so the exchange has to look for the
    // token itself.
    service_.FailNext("/api/app/token", Fault::Code(200, R"({"ok":true})"));
    sync_->HandleDeepLink(link);
    Settle();
    EXPECT_EQ(sync_->Status, State::SignedOut);
    EXPECT_TRUE(sync_->Token().empty());
}

// The error text of a link is shown in a rich-text label: it must not bring tags of its own,
// and a long one must not flood the screen.
TEST(SyncPlain, OutsideTextCannotCarryTagsAndIsBounded) {
    // The default bound is 80 UTF-16 units with the ellipsis included: 80 letters pass whole, 81
    // become 79 plus the ellipsis. After 78 letters, two emoji of two units each make 82; a cut at
    // 79 would split the first pair, so it is dropped whole.
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"plain word", "access_denied", "access_denied"},
        {"tags", "<color=red><size=300>x</size>", "\u2039color=red\u203A\u2039size=300\u203Ax\u2039/size\u203A"},
        {"lone bracket", "a<b", "a\u2039b"},
        {"line breaks and controls", "a\nb\r\tc\x7f", "a b  c "},
        {"Persian kept", "خطا", "خطا"},
        {"exactly the bound", std::string(80, 'x'), std::string(80, 'x')},
        {"cut with an ellipsis", std::string(81, 'x'), std::string(79, 'x') + "\u2026"},
        {"a pair of units is not split", std::string(78, 'x') + "\U0001F600\U0001F600",
         std::string(78, 'x') + "\u2026"},
        {"broken byte", "a\xffz", "a\uFFFDz"},
    };
    // Brackets and control characters are replaced one for one, so "\r\t" gives two spaces, and a
    // byte that is not valid UTF-8 becomes U+FFFD.
    for (auto& c : cases) EXPECT_EQ(Sync::Plain(c.in), c.out) << c.name;
    // A caller may allow more (or less) than the default bound.
    EXPECT_EQ(Sync::Plain(std::string(200, 'x') + "<i>", 300), std::string(200, 'x') + "\u2039i\u203A");
    EXPECT_EQ(Sync::Plain("abcdef", 4), "abc\u2026");
}

TEST_F(SigningIn, LinkErrorIsShownEscapedAndBounded) {
    sync_->StartSignIn();
    // Decoding comes before the bound: the tag takes 3 units, 76 letters follow and the ellipsis
    // makes 80.
    std::string link = "tavrel://auth?error=%3Cb%3E" + std::string(300, 'w');
    sync_->HandleDeepLink(link);
    EXPECT_EQ(sync_->LastError, Loc::T("acc.signInFailed", "why", "\u2039b\u203A" + std::string(76, 'w') + "\u2026"));
}

// Characters are drawn without bias: a byte from 248 up (where 62 no longer fits evenly) is
// drawn again instead of being folded onto the first letters.
TEST(SyncRandom, RejectsTheBytesThatWouldBiasTheAlphabet) {
    std::vector<std::vector<unsigned char>> draws = {
        {0, 61, 248, 62, 255, 247, 1},  // the rest of the buffer is 255: all drawn again
        {123, 124},
    };
    std::size_t call = 0;
    // The source fills the whole buffer, which must hold at least the seven bytes of the first
    // draw. Once the draws run out it yields nothing but rejected bytes, so Random must stop
    // asking as soon as it has enough.
    auto source = [&](std::span<unsigned char> out) {
        std::memset(out.data(), 255, out.size());
        if (call < draws.size()) std::memcpy(out.data(), draws[call].data(), draws[call].size());
        ++call;
        return true;
    };
    // 0 -> A, 61 -> 9, 62 -> A, 247 -> 247 - 186 = 61 -> 9, 1 -> B, 123 -> 61 -> 9, 124 -> 0 -> A
    EXPECT_EQ(Sync::Random(7, source), "A9A9B9A");
    // The first draw gives five characters, as 248 and 255 are rejected; the second supplies the
    // last two.
    EXPECT_EQ(call, 2u);

    // A failing source gives an empty string, not a shorter or predictable one.
    EXPECT_EQ(Sync::Random(5, [](std::span<unsigned char>) { return false; }), "") << "no source, no text";
    EXPECT_EQ(Sync::Random(0, source), "");

    std::string real = Sync::Random(400);
    EXPECT_EQ(real.size(), 400u);
    EXPECT_TRUE(AllFromAlphabet(real));
    // 400 even draws from 62 characters miss almost none of them, so a bound of 40 catches a stuck
    // source without failing by chance.
    EXPECT_GT(std::set<char>(real.begin(), real.end()).size(), 40u);
}

}  // namespace
}  // namespace SyncTest
