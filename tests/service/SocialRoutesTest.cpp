/*
 * Drives the board, profile and partner endpoints as a signed-in user and checks the JSON they
 * answer with. The fixture signs in before each test and keeps the token, which Get and Post add
 * to their requests. GoogleTest builds a new fixture for each test, so changes do not leak between
 * tests. Inside a test they do build up, so the order of table rows matters.
 */
#include "service/SocialRoutes.h"

#include <gtest/gtest.h>

#include <string>

#include "StandIn.h"

namespace {

using Tavrel::Service::Account;
using Tavrel::Service::SocialRoutes;

// Ann (username "ann") is signed in; Bea has "bea" and Cy no username yet.
class Social : public StandIn {
protected:
    // Ann's account comes from the base fixture, so only the other two are added here. The sign-in
    // runs the full exchange, with the same device and nonce on both sides.
    void SetUp() override {
        StandIn::SetUp();
        service_.AddAccount({"bea@tavrel.test", "Bea", "approved",
                             Json::ParseObject(R"({"username":"bea","avatar":"a2","board":true})"), ""});
        service_.AddAccount({"cy@tavrel.test", "Cy", "approved", nullptr, ""});
        token_ = J::Str(Json::ParseObject(Fetch("POST", "/api/app/token", Exchange(Code("tav_d", "n1"), "n1", "tav_d")).Body),
                        "token");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // token.
        ASSERT_FALSE(token_.empty());
    }
    // Drops the HTTP status; a test that needs it uses Post or Fetch.
    MapPtr Get(const std::string& path) { return Json::ParseObject(Fetch("GET", path, "", token_).Body); }
    Http::Transfer Post(const std::string& path, const std::string& body) { return Fetch("POST", path, body, token_); }

    // service_ comes from the base class, so it exists before social_ is built and outlives it.
    // The routes are also in place by the time SetUp sends its first request.
    SocialRoutes social_{service_};
    std::string token_;
};

TEST_F(Social, TheBoardRanksListedUsersAndMarksTheCaller) {
    // A row with an email takes its username and avatar from that account, while zed, without one,
    // brings its own. Unlisted rows go before ranks are given: Cy's 900 would lead, but Bea's
    // 520.5 is first, Ann's 310 second and zed's 40 third.
    social_.SetBoard("week", {{"", "zed", "a1", "", 2, 40},
                              {"ann@tavrel.test", "", "", "", 7, 310},
                              {"cy@tavrel.test", "", "", "", 3, 900},  // no username: not listed
                              {"bea@tavrel.test", "", "", "", 9, 520.5}});
    EXPECT_EQ(Json::Write(Get("/api/app/board?kind=week&limit=50")),
              R"({"ok":true,"kind":"week","you":{"rank":2,"value":310},"rows":[)"
              R"({"rank":1,"you":false,"avatar":"a2","avatarUrl":"","username":"bea","level":9,"value":520.5},)"
              R"({"rank":2,"you":true,"avatar":"","avatarUrl":"","username":"ann","level":7,"value":310},)"
              R"({"rank":3,"you":false,"avatar":"a1","avatarUrl":"","username":"zed","level":2,"value":40}]})");

    // Past the limit the caller keeps the rank, without a row.
    MapPtr one = Get("/api/app/board?kind=week&limit=1");
    EXPECT_EQ(J::List(one, "rows")->size(), 1u);
    EXPECT_EQ(J::Int(J::Map(one, "you"), "rank"), 2);

    // Rank 0 means the caller is not on the board, since real ranks start at 1.
    EXPECT_EQ(Json::Write(J::Map(Get("/api/app/board?kind=city"), "you")), R"({"rank":0,"value":0})")
        << "an empty board";
    EXPECT_EQ(J::Str(Get("/api/app/board?kind=month"), "error"), "bad_kind");

    // Leaving the board takes the caller's row away.
    ASSERT_EQ(Post("/api/app/profile", R"({"board":false,"lang":"en"})").Status, 200);
    MapPtr after = Get("/api/app/board?kind=week");
    // SetBoard is not called again: the profile switch alone takes Ann off, and the two rows left
    // are Bea's and zed's.
    EXPECT_EQ(J::Int(J::Map(after, "you"), "rank"), 0);
    EXPECT_EQ(J::List(after, "rows")->size(), 2u);
}

TEST_F(Social, UsernamesFollowTheRules) {
    // The rows run in order on one account. "Ann_2" comes while Ann holds "ann_2", so the search
    // for a taken name, which ignores case, has to leave out the caller's own. Length is limited
    // to 3 to 20 characters, with outer spaces trimmed from the name that is stored.
    struct Case {
        const char* Name;
        const char* Body;
        const char* Error;  // empty: taken, as Username
        const char* Username;
    } cases[] = {
        {"trimmed", R"({"username":"  ann_2  "})", "", "ann_2"},
        {"own name in other letters", R"({"username":"Ann_2"})", "", "Ann_2"},
        {"too short", R"({"username":"ab"})", "username_invalid", ""},
        {"three is enough", R"({"username":"abc"})", "", "abc"},
        {"twenty is enough", R"({"username":"a2345678901234567890"})", "", "a2345678901234567890"},
        {"twenty-one is too long", R"({"username":"a23456789012345678901"})", "username_invalid", ""},
        {"a space inside", R"({"username":"a b c"})", "username_invalid", ""},
        {"not ASCII", R"({"username":"مینا"})", "username_invalid", ""},
        {"not a text", R"({"username":7})", "username_invalid", ""},
        {"reserved in any case", R"({"username":"Admin"})", "username_reserved", ""},
        {"another's in any case", R"({"username":"BEA"})", "username_taken", ""},
    };
    for (const Case& c : cases) {
        auto t = Post("/api/app/profile", c.Body);
        MapPtr reply = Json::ParseObject(t.Body);
        // A reply without an error key reads as an empty string, which is what the successful rows
        // expect.
        EXPECT_EQ(J::Str(reply, "error"), c.Error) << c.Name;
        // *c.Error is the first character of the text, zero when the text is empty, so rows with
        // an error expect 400 and the others 200.
        EXPECT_EQ(t.Status, *c.Error ? 400 : 200) << c.Name;
        if (!*c.Error) {
            EXPECT_EQ(J::Str(J::Map(reply, "profile"), "username"), c.Username) << c.Name;
        }
    }
}

TEST_F(Social, PicturesAndSwitchesChangeOneThingAtATime) {
    // Each row starts from the profile the earlier ones left. The sign-in picture is still set in
    // the "off the board" row, so the refused "a9" in between changed nothing. A language may
    // accompany a change, as in the first row, but does not count as one by itself.
    struct Case {
        const char* Name;
        const char* Body;
        const char* Error;
        const char* Profile;  // the profile after the change
    } cases[] = {
        {"a preset", R"({"avatar":"a3","lang":"fa"})", "", R"({"username":"ann","avatar":"a3"})"},
        {"the sign-in picture", R"({"avatar":"google"})", "",
         R"({"username":"ann","avatar":"google","avatarUrl":"https://tavrel.example/google/ann@tavrel.test.jpg"})"},
        {"no such preset", R"({"avatar":"a9"})", "bad_avatar", ""},
        {"off the board", R"({"board":false})", "",
         R"({"username":"ann","avatar":"google","avatarUrl":"https://tavrel.example/google/ann@tavrel.test.jpg","board":false})"},
        {"a switch wants a bool", R"({"public":"no"})", "bad_value", ""},
        {"nothing to change", R"({"lang":"en"})", "nothing_to_change", ""},
        {"not JSON", "{", "bad_json", ""},
    };
    for (const Case& c : cases) {
        MapPtr reply = Json::ParseObject(Post("/api/app/profile", c.Body).Body);
        EXPECT_EQ(J::Str(reply, "error"), c.Error) << c.Name;
        if (!*c.Error) {
            // Written as text, so an unexpected extra key fails too: avatarUrl must be absent for
            // a preset, and board until it is switched.
            EXPECT_EQ(Json::Write(J::Map(reply, "profile")), c.Profile) << c.Name;
        }
    }
}

TEST_F(Social, PartnerLinksAreNewEachTimeUntilStopped) {
    MapPtr first = Json::ParseObject(Post("/api/app/partner", R"({"enable":true,"quits":false})").Body);
    std::string url = J::Str(first, "url");
    EXPECT_TRUE(url.starts_with("https://tavrel.example/tavrel/partner/")) << url;
    // Asked by email, since the setting belongs to the account and not to one link.
    EXPECT_FALSE(social_.PartnerQuits("ann@tavrel.test"));

    MapPtr second = Json::ParseObject(Post("/api/app/partner", R"({"enable":true,"quits":true})").Body);
    EXPECT_NE(J::Str(second, "url"), url);
    // The newer link has replaced the first as the account's current one.
    EXPECT_EQ(social_.Partner("ann@tavrel.test"), J::Str(second, "url"));
    EXPECT_TRUE(social_.PartnerQuits("ann@tavrel.test"));

    EXPECT_EQ(Post("/api/app/partner", R"({"enable":false})").Body, R"({"ok":true})");
    // An empty string stands for no link.
    EXPECT_EQ(social_.Partner("ann@tavrel.test"), "");
    // The body is valid JSON but lacks "enable", and that is reported as bad_json too.
    EXPECT_EQ(J::Str(Json::ParseObject(Post("/api/app/partner", "{}").Body), "error"), "bad_json");
    // Uses Fetch because Post would add the token.
    EXPECT_EQ(Fetch("POST", "/api/app/partner", R"({"enable":true})").Status, 401) << "no token";
}

}  // namespace
