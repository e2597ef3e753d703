/*
 * Builds one screen that exercises the layouts, images, labels, scrolling and touch handling, and
 * then keeps it running. Build creates the object tree once and returns the Demo component sitting
 * on its canvas. Tap handlers reach back to that component through a plain pointer and append a
 * line to Events, which serves as a record of what happened. OpenSheet and CloseSheet switch the
 * sheet's active flag, which is the only record of whether it is open. Update refits the content
 * to the safe area and answers the back key.
 */
#include "platform/demo/Demo.h"

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/FadeGroup.h"
#include "platform/GridLayout.h"
#include "platform/Image.h"
#include "platform/LayoutElement.h"
#include "platform/LinearLayout.h"
#include "platform/Object.h"
#include "platform/RawImage.h"
#include "platform/RectMask.h"
#include "platform/Raycaster.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/SizeFitter.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/Resources.h"

namespace Tavrel::Platform {

namespace {
// Takes the channels from 0xRRGGBB and the alpha separately: 0xFF6FA6 gives red 255/255, green
// 111/255 and blue 166/255.
constexpr Color Hex(unsigned rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
}
constexpr Color Bg = Hex(0xFFF8EC), Bar = Hex(0xFFEFD2), Card = Hex(0xFFFFFF), Ink = Hex(0x3B2A2D),
                Accent = Hex(0xFF6FA6), Violet = Hex(0xB38CFF), Sky = Hex(0x5FD0FF), Gold = Hex(0xF6B92B),
                Ok = Hex(0x2E9E61), Info = Hex(0x3A7BD5), Scrim = Hex(0x140A14, 0.42f);

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

Object* New(Scene& s, const char* name, Object* parent) { return s.Create(name, parent); }

// Fills the parent apart from the given margins. The upper offsets are negated because they are
// measured from the parent's top right corner with y pointing up: a top margin of 56 becomes -56.
void Stretch(Object* o, float left = 0, float top = 0, float right = 0, float bottom = 0) {
    RectTransform& rt = o->Rt();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Pivot = {0.5f, 0.5f};
    rt.SetOffsetMin({left, bottom});
    rt.SetOffsetMax({-right, -top});
}

// Reuses the object's layout element if it has one. A negative width or height leaves that
// preference as it was, but both flexible values are overwritten on every call, so a second call
// without them sets them back to -1.
LayoutElement* Size(Object* o, float w, float h, float flexW = -1, float flexH = -1) {
    auto* le = o->Get<LayoutElement>();
    if (!le) le = o->Add<LayoutElement>();
    if (w >= 0) le->PreferredWidth = w;
    if (h >= 0) le->PreferredHeight = h;
    le->FlexibleWidth = flexW;
    le->FlexibleHeight = flexH;
    return le;
}

Image* Img(Object* o, Color c, std::shared_ptr<Sprite> sprite = nullptr) {
    auto* img = o->Add<Image>();
    img->Color = c;
    img->Sprite = std::move(sprite);
    return img;
}

Image* Rounded(Object* o, Color c, float radius) {
    Image* img = Img(o, c, Demo::Round());
    img->Kind = Image::Type::Sliced;
    // The sprite's corners are 48 pixels, so the multiplier scales them to the radius: 12 gives 4,
    // a quarter of their size. The floor of 0.5 avoids dividing by zero. The 48 must match the
    // border set in Round.
    img->PixelsPerUnitMultiplier = 48 / std::max(radius, 0.5f);
    return img;
}

// Labels start in the Ink colour and without wrapping; callers change the returned label where
// they need something else.
Label* Text(Scene& s, Object* parent, const char* name, std::string value, float size,
            Align align = Align::MiddleLeft, bool wrap = false) {
    Object* o = New(s, name, parent);
    auto* t = o->Add<Label>();
    t->Value = std::move(value);
    t->FontSize = size;
    t->Color = Ink;
    t->Alignment = align;
    t->Wrap = wrap;
    return t;
}

// "ردیف" and a number in Persian digits, already shaped into presentation forms and put in
// visual order, as the text library hands Persian to labels: the number stands at the left.
std::string PersianRow(int n) {
    std::string out;
    // Works on decimal digits only, so n must not be negative. 25 gives the bytes DB B2 DB B5, in
    // the same order as the digits.
    for (char c : std::to_string(n)) out += {'\xDB', char(0xB0 + (c - '0'))};  // U+06F0 + digit in UTF-8
    return out + " \uFED2\uFBFE\uFEA9\uFEAD";
}

template <class F>
Button* OnTap(Object* o, F action) {
    auto* b = o->Add<Button>();
    b->AddListener(action);
    return b;
}

// Raises the group's alpha from 0 to 1 over 0.2 seconds, one step a frame: 0.1 seconds in, it is
// 0.5. The handle is looked up again after every wait, so the routine ends by itself once the
// group is gone. The time object is held by plain pointer and has to outlive the routine.
Routine FadeIn(Handle<FadeGroup> group, const Time* time) {
    double start = time->Now();
    while (FadeGroup* g = group.Get()) {
        g->Alpha = Clamp01(static_cast<float>((time->Now() - start) / 0.2));
        if (g->Alpha >= 1) break;
        co_await Routine::NextFrame();
    }
}
}  // namespace

std::shared_ptr<Sprite> Demo::Round() {
    // Built on the first call and shared by every later one.
    static std::shared_ptr<Sprite> sprite = [] {
        constexpr int n = 128;
        constexpr float r = 48;
        auto t = std::make_shared<Texture>(n, n, "Round");
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // The pixel's centre, measured from the middle of the image.
                float x = j + 0.5f - n / 2.f, y = i + 0.5f - n / 2.f;
                // How far the point lies beyond the inner square that the corner arcs are centred
                // on, whose half side is 64 - 48 = 16. Both values are negative inside that
                // square.
                float qx = std::fabs(x) - (n / 2.f - r), qy = std::fabs(y) - (n / 2.f - r);
                // Signed distance to the rounded outline, negative inside. The middle of the left
                // edge has qx 47.5 and gives -0.5; the corner pixel has 47.5 on both axes and
                // gives about 19.2.
                float d = std::min(std::max(qx, qy), 0.f) +
                          std::sqrt(std::pow(std::max(qx, 0.f), 2.f) + std::pow(std::max(qy, 0.f), 2.f)) - r;
                // Turns the distance into coverage, so the edge is smoothed over about one pixel:
                // -0.5 is fully opaque and 0.5 fully clear. The colour stays white and only alpha
                // varies, which leaves the tint to the image.
                t->SetPixel(j, i, {1, 1, 1, Clamp01(0.5f - d)});
            }
        t->Apply();
        // The border equals the corner radius, so slicing keeps the arcs whole and stretches only
        // the 32 pixels between them.
        return Sprite::Whole(t, 100, {r, r, r, r});
    }();
    return sprite;
}

std::shared_ptr<Sprite> Demo::Circle() {
    static std::shared_ptr<Sprite> sprite = [] {
        constexpr int n = 128;
        auto t = std::make_shared<Texture>(n, n, "Circle");
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                float x = j + 0.5f - n / 2.f, y = i + 0.5f - n / 2.f;
                // Opaque up to 62.5 pixels from the middle and clear from 63.5 on, so the disc is
                // smoothed before it reaches the image's edge.
                t->SetPixel(j, i, {1, 1, 1, Clamp01(n / 2.f - 0.5f - std::sqrt(x * x + y * y))});
            }
        t->Apply();
        return Sprite::Whole(t);
    }();
    return sprite;
}

void Demo::LoadFonts() {
    // A default font already in place is kept, so building again doesn't load the fonts twice.
    if (FontAsset::Default()) return;
    static Resources resources{TAVREL_ASSETS_DIR};
    Fonts::Load(resources);
}

Demo& Demo::Build(Platform::Scene& s, int rows) {
    // Fonts come first, before any label is made.
    LoadFonts();
    Object* canvasObj = New(s, "Canvas", nullptr);
    canvasObj->Add<Canvas>();
    canvasObj->Add<Raycaster>();
    Demo& demo = *canvasObj->Add<Demo>();

    Object* bg = New(s, "Background", canvasObj);
    Stretch(bg);
    // The backdrop is only for show and takes no touches.
    Img(bg, Bg)->RaycastTarget = false;

    Object* safe = New(s, "Safe", canvasObj);
    Stretch(safe);
    // Kept for Update, which sets this object's anchors every frame; the header and body follow
    // because they are its children.
    demo.safe_ = safe;

    // Header: back button, a title that takes the spare width, an "Open" pill.
    Object* header = New(s, "Header", safe);
    // Anchored along the top edge with the pivot there, so its height of 56 extends downwards.
    header->Rt().SetAnchors({0, 1}, {1, 1});
    header->Rt().Pivot = {0.5f, 1};
    header->Rt().SizeDelta = {0, 56};
    Img(header, Bar);
    auto* hl = header->Add<HorizontalLayout>();
    hl->Padding = {8, 12, 6, 6};
    hl->Spacing = 6;
    // Without expansion the spare width goes by the flexible values, and the title is the one
    // child given any.
    hl->ExpandWidth = hl->ExpandHeight = false;
    hl->ChildAlignment = Align::MiddleLeft;
    Object* back = New(s, "Back", header);
    Rounded(back, Accent, 22);
    Size(back, 44, 44)->MinWidth = 44;
    back->Get<LayoutElement>()->MinHeight = 44;
    // Handlers capture this plain pointer. They sit on objects below the canvas that carries the
    // Demo, and it must stay alive as long as they can be called.
    Demo* host = &demo;
    OnTap(back, [host] { host->Events.push_back("back"); });
    Label* title = Text(s, header, "Title", "Tavrel demo", 19);
    title->Style = FontStyle::Bold;
    // A preferred and minimum width of 0 with a flexible width of 1 makes the title take just what
    // the two buttons leave, however long its text is.
    Size(title->Owner().Ref().Get(), 0, 24, 1)->MinWidth = 0;
    Object* open = New(s, "Open", header);
    Rounded(open, Accent, 16);
    Size(open, 80, 32);
    OnTap(open, [host] { host->OpenSheet(); });
    Label* openText = Text(s, open, "Text", "Open", 15, Align::MiddleCenter);
    Stretch(&openText->Owner(), 10, 0, 10, 0);
    openText->Color = Card;

    // Body: a column of rows, grids and the list, which takes the height left.
    Object* body = New(s, "Body", safe);
    // The top margin is the header's height; change both together.
    Stretch(body, 0, 56, 0, 0);
    auto* col = body->Add<VerticalLayout>();
    col->Padding = {16, 16, 12, 12};
    col->Spacing = 12;
    // Rows keep their own heights, and the list further down takes the rest through its flexible
    // height.
    col->ExpandHeight = false;
    col->ChildAlignment = Align::UpperCenter;

    Object* tiles = New(s, "Tiles", body);
    auto* tl = tiles->Add<HorizontalLayout>();
    tl->Spacing = 8;
    Size(tiles, -1, 72, -1, 0);
    Rounded(New(s, "Tile1", tiles), Accent, 12);
    Object* tile2 = New(s, "Tile2", tiles);
    Rounded(tile2, Sky, 12);
    Object* photo = New(s, "Photo", tile2);
    Stretch(photo, 8, 8, 8, 8);
    auto* raw = photo->Add<RawImage>();
    raw->RaycastTarget = false;
    {
        auto tex = std::make_shared<Texture>(64, 64, "Halves");
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) tex->SetPixel(x, y, x < 32 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
        tex->Apply();
        raw->Texture = tex;
    }
    Rounded(New(s, "Tile3", tiles), Accent.WithAlpha(0.5f), 12);

    Object* split = New(s, "Split", body);
    auto* sl = split->Add<HorizontalLayout>();
    sl->Spacing = 12;
    sl->ExpandWidth = sl->ExpandHeight = false;
    sl->ChildAlignment = Align::MiddleLeft;
    Size(split, -1, 160, -1, 0);
    Object* left = New(s, "Left", split);
    Image* frame = Rounded(left, Violet, 12);
    // Only the border is drawn, leaving the middle open.
    frame->FillCenter = false;
    auto* ll = left->Add<VerticalLayout>();
    ll->Padding = {8, 8, 8, 8};
    ll->Spacing = 8;
    ll->ExpandHeight = false;
    ll->ChildAlignment = Align::UpperCenter;
    Size(left, 180, -1, 0, 1);
    for (const char* name : {"L1", "L2", "L3"}) {
        Object* l = New(s, name, left);
        Img(l, Sky);
        Size(l, -1, 30);
    }
    Object* ring = New(s, "Ring", split);
    demo.Ring = Img(ring, Accent, Circle());
    demo.Ring->Kind = Image::Type::Filled;
    demo.Ring->FillAmount = 0.25f;
    Size(ring, 120, 120, 0, 0);
    Object* meter = New(s, "Meter", split);
    Image* m = Img(meter, Info, Circle());
    m->Kind = Image::Type::Filled;
    m->FillAmount = 0.25f;
    // The same quarter as the ring but filled the other way round.
    m->FillClockwise = false;
    Size(meter, 64, 64, 0, 0);

    Object* gridA = New(s, "GridA", body);
    auto* ga = gridA->Add<GridLayout>();
    ga->CellSize = {60, 40};
    ga->Spacing = {8, 8};
    ga->Fixed = GridLayout::Constraint::FixedColumns;
    // Seven cells in five columns make rows of five and two. The full row is 5 * 60 + 4 * 8 = 332
    // wide, and the two rows are 2 * 40 + 8 = 88 high.
    ga->Count = 5;
    for (int i = 0; i < 7; ++i) {
        std::string name = "A" + std::to_string(i);
        Object* cell = s.Create(name, gridA);
        Img(cell, Gold);
        // The name and index are captured by value, as both are gone by the time a tap arrives.
        OnTap(cell, [host, i, name] {
            host->Events.push_back("cell " + name);
            // The first cell fills a seventh of the ring and the last one all of it.
            host->Ring->FillAmount = (i + 1) / 7.f;
        });
    }

    Object* gridB = New(s, "GridB", body);
    auto* gb = gridB->Add<GridLayout>();
    gb->CellSize = {40, 40};
    gb->Spacing = {4, 4};
    gb->Fixed = GridLayout::Constraint::FixedRows;
    gb->Count = 2;
    gb->StartCorner = GridLayout::Corner::UpperRight;
    // Cells go down each column before moving to the next one on the left: B0 is at the top right,
    // B1 below it, B2 starts the second column, and B4 stands alone in the third.
    gb->StartAxis = GridLayout::Axis::Vertical;
    gb->ChildAlignment = Align::UpperRight;
    for (int i = 0; i < 5; ++i) {
        std::string name = "B" + std::to_string(i);
        Object* cell = s.Create(name, gridB);
        Rounded(cell, Ok, 8);
        OnTap(cell, [host, name] { host->Events.push_back("cell " + name); });
    }

    // Texts: rows of labels and a column of them, whose heights come from their lines.
    Object* texts = New(s, "Texts", body);
    Rounded(texts, Card, 12);
    auto* tc = texts->Add<VerticalLayout>();
    tc->Padding = {10, 10, 6, 6};
    tc->Spacing = 2;
    tc->ExpandHeight = false;
    // Two labels side by side, sharing the width.
    auto pair = [&](const char* name, const char* leftName, std::string left, const char* rightName,
                    std::string right) {
        Object* r = New(s, name, texts);
        auto* h = r->Add<HorizontalLayout>();
        h->Spacing = 8;
        h->ExpandHeight = false;
        Label* a = Text(s, r, leftName, std::move(left), 15);
        Label* b = Text(s, r, rightName, std::move(right), 15, Align::MiddleRight);
        // Preferred widths of 0 and equal flexible widths split the row in half whatever the
        // texts' lengths.
        Size(&a->Owner(), 0, -1, 1);
        Size(&b->Owner(), 0, -1, 1);
        return std::pair{a, b};
    };
    // "سلام دنیا" in presentation forms, in visual order.
    pair("Greetings", "English", "Hello, Tavrel!", "Persian", "\uFE8E\uFBFF\uFEE7\uFEA9 \uFEE1\uFEFC\uFEB3");
    pair("Scripts", "Japanese", "\u3053\u3093\u306B\u3061\u306F\u3001\u4E16\u754C", "Emoji",
         "\U0001F389\U0001F331\u2B50\uFE0F\U0001F3C6");
    pair("Styles", "Bold", "Bold and <i>italic</i>", "Tagged", "a <color=#2E9E61>green</color> <u>word</u>")
        .first->Style = FontStyle::Bold;
    Text(s, texts, "Paragraph",
         "A wrapped paragraph: its label is as tall as its lines, and the column makes room for them.", 13,
         Align::UpperLeft, true);
    Label* cut = Text(s, texts, "Cut", "An ellipsis cuts this line where it no longer fits into the width of the card", 13);
    // Wrapping is off for this label, so the text stays on one line and is cut there.
    cut->OverflowMode = Label::Overflow::Ellipsis;

    // The list: a masked viewport whose content column grows with its rows.
    Object* list = New(s, "List", body);
    // Invisible, but it gives touches something to land on in the gaps between rows.
    Img(list, Color::Clear());
    list->Add<RectMask>();
    // The only direct child of the body with a flexible height above 0, so it gets all the height
    // left over.
    Size(list, -1, -1, -1, 1);
    Object* content = New(s, "Content", list);
    content->Rt().SetAnchors({0, 1}, {1, 1});
    // With the anchors and pivot at the top, the content grows downwards as rows are added.
    content->Rt().Pivot = {0.5f, 1};
    content->Rt().SizeDelta = {0, 0};
    auto* cl = content->Add<VerticalLayout>();
    cl->Spacing = 8;
    cl->ExpandHeight = false;
    // Sets the content's height to what its column asks for: three rows of 48 with gaps of 8 come
    // to 160.
    content->Add<SizeFitter>()->Vertical = SizeFitter::Fit::Preferred;
    auto* sv = list->Add<ScrollView>();
    sv->Content = content->Ref();
    sv->Elasticity = 0.12f;
    sv->DecelerationRate = 0.12f;
    sv->Sensitivity = 30;
    for (int i = 0; i < rows; ++i) {
        Object* row = s.Create("Row" + std::to_string(i), content);
        Rounded(row, Card, 12);
        auto* rl = row->Add<HorizontalLayout>();
        rl->Padding = {8, 8, 8, 8};
        rl->Spacing = 10;
        rl->ExpandWidth = rl->ExpandHeight = false;
        rl->ChildAlignment = Align::MiddleLeft;
        OnTap(row, [host, i] { host->Events.push_back("row " + std::to_string(i)); });
        Object* icon = New(s, "Icon", row);
        // The icon takes no touches, leaving a tap on it to the row's button.
        Img(icon, Info, Circle())->RaycastTarget = false;
        Size(icon, 32, 32);
        // English and Persian rows in turn.
        Label* label = Text(s, row, "Label", i % 2 ? PersianRow(i) : "Row " + std::to_string(i), 15,
                            i % 2 ? Align::MiddleRight : Align::MiddleLeft);
        Size(&label->Owner(), 0, -1, 1);
    }

    // A hint over the list that lets touches through.
    Object* hint = New(s, "Hint", list);
    hint->Rt().SetAnchors({1, 0}, {1, 0});
    hint->Rt().Pivot = {1, 0};
    hint->Rt().SizeDelta = {120, 40};
    // Anchor and pivot are both the list's bottom right corner, so this puts the hint 8 units in
    // from each of those edges.
    hint->Rt().Position = {-8, 8};
    Rounded(hint, Ink.WithAlpha(0.8f), 20);
    hint->Add<LayoutElement>()->IgnoreLayout = true;
    hint->Add<FadeGroup>()->BlocksTouches = false;

    // The sheet: a scrim that closes it on a tap, and a panel that keeps taps to itself.
    Object* sheet = New(s, "Sheet", canvasObj);
    Stretch(sheet);
    Img(sheet, Scrim);
    OnTap(sheet, [host] { host->CloseSheet(); });
    demo.SheetFade = sheet->Add<FadeGroup>();
    Object* panel = New(s, "Panel", sheet);
    panel->Rt().SetAnchors({0, 0}, {1, 0});
    panel->Rt().Pivot = {0.5f, 0};
    panel->Rt().SizeDelta = {0, 300};
    Rounded(panel, Card, 26);
    // The empty handler makes the panel a button of its own, so a tap on it isn't passed up to the
    // sheet, which would close.
    OnTap(panel, [] {});
    // Starts closed, since SheetOpen goes by this flag.
    sheet->SetActive(false);
    demo.Sheet = sheet;
    return demo;
}

void Demo::OpenSheet() {
    if (SheetOpen()) return;
    Events.push_back("open");
    Sheet->SetActive(true);
    // An earlier fade leaves the alpha at 1, so it is reset before the routine runs; otherwise the
    // sheet could flash at full strength.
    SheetFade->Alpha = 0;
    Scene().Routines().Start(*Sheet, FadeIn(Component::Ref(SheetFade), &Scene().Time()));
}

void Demo::CloseSheet() {
    // Closing a closed sheet does nothing and records no event. An open one disappears at once,
    // without a fade.
    if (!SheetOpen()) return;
    Events.push_back("close");
    Sheet->SetActive(false);
}

// The null check covers calls made before Build has assigned the sheet.
bool Demo::SheetOpen() const { return Sheet && Sheet->ActiveSelf(); }

void Demo::Update() {
    Screen& screen = Scene().Screen();
    // At least 1, so a screen without size doesn't divide by zero.
    float w = std::max(1, screen.Width()), h = std::max(1, screen.Height());
    const Rect& a = screen.SafeArea();
    // Turns the safe area from pixels into fractions of the screen: on a height of 1000, an area
    // from 50 to 950 gives anchors of 0.05 and 0.95. With the position and size delta at zero, the
    // object matches the anchors exactly.
    safe_->Rt().SetAnchors({a.X / w, a.Y / h}, {(a.X + a.W) / w, (a.Y + a.H) / h});
    safe_->Rt().Position = {};
    safe_->Rt().SizeDelta = {};
    if (Scene().Input().BackPressed()) {
        // An open sheet uses up the back press; only with it closed does the press count as an
        // exit, which is just recorded here.
        if (SheetOpen()) {
            CloseSheet();
        } else {
            ++Exits;
            Events.push_back("exit");
        }
    }
}

}  // namespace Tavrel::Platform
