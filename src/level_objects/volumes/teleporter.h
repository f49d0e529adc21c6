#pragma once
// A teleporter sends what enters it to its paired teleporter, with a vortex burst at both
// ends. An arrival is ignored by the destination until it has left that volume, so it never
// bounces straight back.
#include <vector>

#include "platform/core/engine.h"

namespace platform {
class Collider2D;
}

namespace game {

class Teleporter : public platform::Component {
public:
    static constexpr const char* BurstTemplate = "Effects/VortexBurst";

    platform::Ref<Teleporter> Destination;  // none: inert
    bool OnlyAffectsPlayer = true;          // only colliders tagged "Player" travel

    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
    virtual void AddToIgnoreList(platform::Object& objectToIgnore);
    virtual void Splash();

    bool Ignores(const platform::Object& o) const;

private:
    std::vector<platform::Ref<platform::Object>> _ignoreList;

    void RemoveFromIgnoreList(const platform::Object& o);
};

}  // namespace game
