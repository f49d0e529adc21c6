#pragma once
// A gem's body (placeholder: the type the level builder passes), and the bursts of gems and
// effects that hits and deaths throw out.
#include "platform/core/engine.h"

namespace game {

class Gem : public platform::Component {
public:
    bool IsStatic = false;
    int Type = -1;
    void Init(int type) { Type = type; }

    static constexpr const char* MiniGemTemplate = "Items/MiniGem";
    static constexpr const char* MagicRingTemplate = "FX/MagicRing";

    // count mini gems out of a hurt player; nothing without player one or for a count of 0.
    static void popIntoMiniGems(platform::Object& source, int count);
    // After delay: the eight magic rings of a dying player around the source. Run it on a
    // component that outlives the delay.
    static platform::Routine popIntoMagic(platform::Ref<platform::Object> source, float delay);
};

}  // namespace game
