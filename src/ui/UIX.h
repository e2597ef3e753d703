#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Align.h"
#include "platform/Button.h"
#include "platform/Color.h"
#include "platform/FontAsset.h"
#include "platform/FontFile.h"
#include "platform/GridLayout.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LabelTemplate.h"
#include "platform/LayoutElement.h"
#include "platform/LinearLayout.h"
#include "platform/Object.h"
#include "platform/Sprite.h"
#include "platform/Vec2.h"
#include "ui/BtnStyle.h"

namespace Quillset {
class QuillFont;
}

namespace Tavrel::UI {

using Platform::Object;
using OptColor = std::optional<Platform::Color>;

// The static builders every screen, sheet and overlay is made of. Each makes new elements under
// the given parent (on the interface layer) and returns what the caller keeps. A missing colour
// is the theme colour the builder names, read when it runs. Rows, grids, bars, rings and charts
// mirror themselves in right-to-left layout, so screens write one layout for both directions.
// Lengths are reference units. Only Tap makes an element react to touches.
//
// The builders live by area: UIX.cpp (elements, layout, images, taps), UIXLabel.cpp (labels),
// UIXControls.cpp (buttons, cards, rows, chips, badges), UIXMeters.cpp (bars, rings, stat tiles,
// charts, empty states), UIXInputs.cpp (switches, fields, choices, weekdays, steppers).
class UIX {
public:
    static constexpr int Layer = 5;

    static bool Rtl();

    // Elements and layout.
    static Object* New(std::string_view name, Object* parent);
    static Object* Stretch(Object* rt, float left = 0, float top = 0, float right = 0, float bottom = 0);
    static Platform::LayoutElement* Size(Object* c, float w = -1, float h = -1, float flexW = -1, float flexH = -1,
                                         float minW = -1, float minH = -1);
    static Platform::LayoutElement* Fixed(Object* c, float w, float h);
    static Object* Space(Object* parent, float h, float w = 0);
    static Object* Flex(Object* parent);
    static Platform::HorizontalLayout* Row(Object* parent, float spacing = 8,
                                           std::optional<Platform::Padding> padding = {},
                                           std::string_view name = "Row", bool center = true);
    static Platform::VerticalLayout* Column(Object* parent, float spacing = 8,
                                            std::optional<Platform::Padding> padding = {},
                                            std::string_view name = "Column");
    static Platform::GridLayout* Grid(Object* parent, Platform::Vec2 cell, Platform::Vec2 spacing, int columns,
                                      std::string_view name = "Grid");
    // The content column of a vertical scroll area stretched over the parent.
    static Platform::VerticalLayout* Scroll(Object* parent, float spacing = 12,
                                            std::optional<Platform::Padding> padding = {});
    static void Clear(Object* element);

    // Images.
    static Platform::Image* Img(Object* parent, std::shared_ptr<Platform::Sprite> sprite, Platform::Color color,
                                std::string_view name = "Image");
    static void Radius(Platform::Image* image, float radius);
    // The centred square of a w x h picture, in fractions of it from the lower-left corner: what a
    // square cell or a round avatar shows of it.
    static Platform::Rect CentredSquare(int w, int h);
    static Platform::Image* Rounded(Object* parent, Platform::Color color, float radius,
                                    std::string_view name = "Panel");
    static Platform::Image* Icon(Object* parent, std::string_view name, float size, OptColor color = {});
    static Platform::Image* Shadow(Object* panel, float spread = 10, float drop = 4);

    // Labels.
    static Platform::Label* Label(Object* parent, std::string_view text, float size = 15, OptColor color = {},
                                  bool bold = false, std::optional<Platform::Align> align = {}, bool wrap = true,
                                  std::string_view name = "Text");
    static Platform::Label* FlexLabel(Object* row, std::string_view text, float size = 15, OptColor color = {},
                                      bool bold = false);

    // Makes the element tappable: the tap sound, a short vibration, then the action; a second Tap
    // replaces the first action.
    static Platform::Button* Tap(Object* target, std::function<void()> onClick, bool sound = true,
                                 bool haptic = true);

    // Controls.
    static Platform::Button* Button(Object* parent, std::string_view label, std::function<void()> onClick,
                                    BtnStyle style = BtnStyle::Primary, std::string_view icon = {},
                                    float height = 46, float fontSize = 16);
    static Platform::Button* IconButton(Object* parent, std::string_view icon, std::function<void()> onClick,
                                        OptColor color = {}, float size = 40, OptColor fill = {});
    static Platform::VerticalLayout* Card(Object* parent, float padding = 16, float spacing = 10,
                                          OptColor color = {}, bool shadow = true);
    static Platform::HorizontalLayout* CardHead(Object* card, std::string_view title, std::string_view icon = {},
                                                OptColor iconColor = {}, std::string_view action = {},
                                                std::function<void()> onAction = {});
    static Platform::HorizontalLayout* ListRow(Object* parent, std::string_view icon, Platform::Color iconColor,
                                               std::string_view title, std::string_view subtitle,
                                               std::function<void()> onClick = {}, std::string_view trailing = {},
                                               bool chevron = true);
    static Platform::Image* Chip(Object* parent, std::string_view text, Platform::Color color, bool filled = false,
                                 float size = 12.5f);
    static Platform::Image* Badge(Object* parent, std::string_view icon, Platform::Color color, float size = 38);

    // Meters.
    static Platform::Image* Bar(Object* parent, double fraction, Platform::Color color, float height = 10);
    static void SetBar(Platform::Image* fill, double fraction);
    static Platform::Image* Ring(Object* parent, double fraction, Platform::Color color, float size,
                                 std::string_view big, std::string_view small);
    static Platform::VerticalLayout* Stat(Object* parent, std::string_view icon, Platform::Color color,
                                          std::string_view value, std::string_view label);
    static Object* Chart(Object* parent, const std::vector<double>& values, const std::vector<std::string>& labels,
                         Platform::Color color, float height = 110,
                         const std::optional<std::vector<double>>& ghost = {}, OptColor ghostColor = {});
    static Platform::Label* Empty(Object* parent, std::string_view text, std::string_view icon = "sparkles");

    // Inputs. A setter changes the shown value without sound or callback, while the control lives.
    static std::function<void(bool)> Switch(Object* parent, bool value, std::function<void(bool)> onChange);
    static std::function<void(bool)> SwitchRow(Object* parent, std::string_view title, std::string_view hint,
                                               bool value, std::function<void(bool)> onChange);
    static Platform::Label* Field(Object* parent, std::string_view label, std::string_view value,
                                  std::function<void()> onTap, std::string_view icon = {},
                                  std::string_view hint = {});
    static std::function<void(int)> Segmented(Object* parent, const std::vector<std::string>& options, int selected,
                                              std::function<void(int)> onChange);
    static void Weekdays(Object* parent, const std::optional<std::vector<int>>& days,
                         std::function<void(std::vector<int>)> onChange);
    static Platform::Label* Stepper(Object* parent, int value, int min, int max, int step,
                                    std::function<std::string(int)> format, std::function<void(int)> onChange);

    // Label internals, open for tests: the one-time lookup of templates and fonts, and the
    // Japanese fallback added once to each font asset a label uses.
    static void FindTemplates();
    static void AddJapanese(Quillset::QuillFont& adapter);
    static const std::set<const Platform::FontAsset*>& Fallbacked() { return fallbacked_; }
    // Forgets the lookup, so the next label looks again (after Art.Use in tests).
    static void Forget();

private:
    static Quillset::QuillFont* Adapter(Platform::Label& label, std::shared_ptr<const Platform::FontFile> font);
    static void FromTemplate(Platform::Label& label, const Platform::LabelTemplate& tpl);

    static inline bool looked_ = false;
    static inline std::shared_ptr<const Platform::LabelTemplate> regular_, bold_;
    static inline std::shared_ptr<const Platform::FontFile> vazir_, vazirBold_, jp_;
    static inline std::shared_ptr<Platform::FontAsset> jpAsset_;
    static inline std::set<const Platform::FontAsset*> fallbacked_;
    static inline std::set<const Platform::FontAsset*> templated_;  // assets given their template's fallbacks
};

}  // namespace Tavrel::UI
