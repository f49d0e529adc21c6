#pragma once
// The HUD root (placeholder: the fader and player two's bar switch).
#include "platform/core/engine.h"

namespace game {

class GUIManager : public platform::Component {
public:
    static GUIManager* Instance() { return _instance.Get(); }

    bool FaderVisible = false;
    bool HealthTwoActive = false;

    void Awake() override { _instance = this; }
    void FaderOn(bool state, float duration);
    void SetHealthTwoActive(bool active) { HealthTwoActive = active; }
    void DisplayPoints() {}

private:
    static inline platform::Ref<GUIManager> _instance;
};

}  // namespace game
