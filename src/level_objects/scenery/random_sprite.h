#pragma once
// Picks its object's sprite at random from a collection when the scene starts, so placed
// copies of one detail differ.
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/sprite.h"

namespace game {

class RandomSprite : public platform::Component {
public:
    std::vector<platform::SpritePtr> SpriteCollection;

    void Start() override;
};

}  // namespace game
