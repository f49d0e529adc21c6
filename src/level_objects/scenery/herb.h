#pragma once
// A herb that pulls itself out of the ground once: 0.3 s after the scene starts it plays its
// uprooting ("Uproot" on its animator), and 0.517 s later it is gone.
#include "platform/core/engine.h"

namespace game {

class Herb : public platform::Component {
public:
    static constexpr float UprootDelay = 0.3f;
    static constexpr float GoneDelay = 0.517f;

    void Start() override;
    virtual platform::Routine Uproot();
    virtual platform::Routine Gone();
};

}  // namespace game
