#pragma once

#include "platform/Component.h"
#include "platform/Label.h"

namespace Tavrel::UI {

// A reward text that pops to 1.15 times its size, rises from 40 to 180 units above its anchor and
// fades over the last 30 % of its 1.3 s, then destroys its element.
class FloatUp : public Platform::Component {
public:
    static constexpr float Life = 1.3f;

    struct Pose {
        float Y, Scale, Alpha;
    };
    static Pose At(float t);

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply();

    float t_ = 0;
    float alpha_ = 1;
    Platform::Label* text_ = nullptr;
};

}  // namespace Tavrel::UI
