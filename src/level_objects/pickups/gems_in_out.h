#pragma once
// Either end of a gem stream: a source drops a mini gem every 2.25 s that drifts right and
// can be caught on the way; a sink swallows the gems that reach it.
#include "platform/core/engine.h"

namespace game {

class GemsInOut : public platform::Component {
public:
    static constexpr float SpawnInterval = 2.25f;
    static constexpr float SwallowDelay = 1.5f;

    bool In = true;  // true: a sink; false: a source

    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

private:
    platform::Routine Stream();
};

}  // namespace game
