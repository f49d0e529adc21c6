/*
 * Moves each layer of a panel by its own routine: Start records where the scene put the image,
 * then MoveLayer steps it towards the target by linear interpolation.
 */
#include "front_end/story/story_panel.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace game {

using namespace platform;

namespace {

Vec3 Lerp3(Vec3 a, Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

void StoryPanel::Start() {
    for (std::size_t l = 0; l < Layer.size(); ++l) {
        StoryPanelLayer& layer = Layer[l];
        if (Image* image = layer.Image.Get()) {
            if (RectTransform* rect = image->GetRectTransform())
                layer.StartPosition = {rect->AnchoredPosition.x, rect->AnchoredPosition.y, 0};
            layer.StartScale = image->GetTransform().LocalScale();
        }
        StartRoutine(MoveLayer(static_cast<int>(l), 0.4f));
    }
}

Routine StoryPanel::MoveLayer(int l, float delay) {
    co_await Wait(delay);
    for (int k = 0; k < AnimationFrames; ++k) {
        // The layer may be gone by now; look it up at every step.
        if (l < 0 || static_cast<std::size_t>(l) >= Layer.size()) co_return;
        const StoryPanelLayer& layer = Layer[static_cast<std::size_t>(l)];
        if (Image* image = layer.Image.Get()) {
            // With the defaults k runs from 0 to 10 and t from 0 to 1, so the last step lands on
            // the target. AnimationSpeed sets both the step of t and the wait: at 0.05 the 11
            // steps end at t = 0.5, halfway there.
            const float t = AnimationSpeed * static_cast<float>(k);
            const Vec3 position = Lerp3(layer.StartPosition, layer.TargetPosition, t);
            if (RectTransform* rect = image->GetRectTransform()) rect->AnchoredPosition = {position.x, position.y};
            image->GetTransform().SetLocalScale(Lerp3(layer.StartScale, layer.TargetScale, t));
        }
        co_await Wait(AnimationSpeed);
    }
}

}  // namespace game
