#pragma once
// One panel of a story: its picture layers drift and zoom from where the scene put them
// towards their targets, one step every AnimationSpeed seconds, from 0.4 s after the panel
// first shows.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace game {

struct StoryPanelLayer {
    platform::Ref<platform::Image> Image;
    platform::Vec3 StartScale{1, 1, 1};
    platform::Vec3 StartPosition{};
    platform::Vec3 TargetScale{1, 1, 1};
    platform::Vec3 TargetPosition{};
};

class StoryPanel : public platform::Component {
public:
    std::vector<StoryPanelLayer> Layer;
    float AnimationSpeed = 0.1f;  // the step of the interpolation and the seconds between steps
    int AnimationFrames = 11;

    void Start() override;
    platform::Routine MoveLayer(int l, float delay);
};

}  // namespace game
