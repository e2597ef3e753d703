/*
 * Builds one scrolling column of three cards: identity, links and credits. Nothing is kept between
 * builds, and the texts are looked up while Build runs, so a change of language shows after the
 * next Build. A tap on the site button or a link row goes through OpenPage, which has Sync turn
 * the path into a page address and passes it to the browser.
 */
#include "ui/screens/AboutScreen.h"

#include <string>

#include "app/AppInfo.h"
#include "app/Sync.h"
#include "loc/Loc.h"
#include "platform/Browser.h"
#include "platform/Image.h"
#include "platform/LayoutGroup.h"
#include "ui/Art.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using Core::Loc;
using Platform::Align;
using Platform::Object;

namespace {

// The service's pages open as plain pages in the browser, not through the signed-in handoff.
void OpenPage(std::string_view path) { Platform::Browser::Open(Sync::Page(path)); }


}  // namespace

void AboutScreen::Build(Object* body) {
    Header(body, Loc::T("more.about"), true);
    // Body returns the layout component; new children go under the object that owns it.
    Object* column = &Body(body, true, 12)->Owner();

    Platform::VerticalLayout* identity = UIX::Card(column, 18, 10);
    identity->ChildAlignment = Align::UpperCenter;
    Object* card = &identity->Owner();
    Platform::Image* logo = UIX::Img(card, Art::Logo(), Platform::Color::White(), "Logo");
    // The logo is fitted inside the 120 by 120 box below without being stretched.
    logo->PreserveAspect = true;
    UIX::Fixed(&logo->Owner(), 120, 120);
    UIX::Label(card, Loc::T("app.name"), 24, Theme::Ink, true, Align::MiddleCenter);
    UIX::Label(card, Loc::T("app.tagline"), 13.5f, Theme::Muted, false, Align::MiddleCenter);
    UIX::Label(card, Loc::T("set.version", "v", Loc::DigitsOnly(AppInfo::Version)), 12.5f, Theme::Muted, false,
               Align::MiddleCenter);
    UIX::Button(card, Loc::T("about.site"), [] { OpenPage("/tavrel"); }, BtnStyle::Primary, "globe", 46, 16);

    Object* links = &UIX::Card(column, 10, 0)->Owner();
    // Adds one row to the links card. The title is a text key looked up here, while the subtitle
    // is shown as given, so callers pass finished text or nothing.
    auto link = [links](std::string_view icon, Platform::Color color, const char* title, std::string subtitle,
                        std::string path) {
        // The path is captured by value because the tap comes after Build and this lambda are
        // gone.
        UIX::ListRow(links, icon, color, Loc::T(title), subtitle, [path] { OpenPage(path); }, {}, true);
    };
    link("file-text", Theme::Accent, "about.notes", Loc::DigitsOnly("1.2"), "/tavrel/release-notes");
    link("trophy", Theme::Gold, "lb.title", {}, "/tavrel/leaderboard");
    link("building-2", Theme::Violet, "about.cities", {}, "/tavrel/cities");
    link("eye", Theme::Sky, "about.privacy", {}, "/tavrel/privacy");
    link("message-circle", Theme::Ok, "about.contact", {}, "/contact");

    Object* credits = &UIX::Card(column, 16, 8)->Owner();
    UIX::CardHead(credits, Loc::T("set.credits"), "heart", Theme::Accent);
    UIX::Label(credits, Loc::T("set.creditsText"), 13, Theme::Ink);
    UIX::Label(credits, Loc::T("about.voice"), 12.5f, Theme::Muted);
}

}  // namespace Tavrel::UI
