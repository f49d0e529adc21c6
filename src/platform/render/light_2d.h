#pragma once
// A point light: an additive glow of its colour around the object, drawn over the ambient
// darkening so lit spots stay bright in a dark scene.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Light2D : public Component {
public:
    Color LightColor = Color::White();
    float Intensity = 1;
    float Radius = 3;  // world units

    void Awake() override;
};

}  // namespace platform
