#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "ui/View.h"

namespace Tavrel::UI {

// The first-run wizard, shown instead of the home tab until the settings say the user is
// onboarded. Its choices stay in its fields until Finish writes them in one settings edit; only
// the language is saved at once, so that the wizard itself switches language.
class OnboardingScreen : public View {
public:
    static constexpr int Steps = 6;

    void Build(Platform::Object* body) override;
    void OnShow() override;
    bool OnBack() override;

    void Go(int step);
    void Finish();
    void Leave(bool restored);
    int Step() const { return step_; }

    // The language chooser of the welcome and "you" steps (and of the settings screen).
    static void Language(Platform::Object* parent);

private:
    void StepBar(Platform::Object* c);
    void Welcome(Platform::Object* c);
    void You(Platform::Object* c);
    void Starters(Platform::Object* c);
    void Reminders(Platform::Object* c);
    void PermissionsStep(Platform::Object* c);
    void Account(Platform::Object* c);
    void Nav(Platform::Object* c, bool back);
    void Again();

    int step_ = 0;
    std::string name_;
    std::set<int> starters_ = {0, 1, 2};
    std::array<std::string, 3> nudgeTimes_ = {"09:00", "14:00", "18:00"};
    bool nudgesOn_ = true;
    bool nudgesLoud_ = true;
    bool schoolOn_ = true;
    std::string schoolFrom_ = "06:00";
    std::string schoolTo_ = "16:00";
    std::vector<int> schoolDays_ = {6, 0, 1, 2, 3};
    bool vessa_ = true;
    bool greeted_ = false;
    bool leaving_ = false;
};

}  // namespace Tavrel::UI
