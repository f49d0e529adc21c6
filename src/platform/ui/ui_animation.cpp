/*
 * Runs one clip at a time, remembered as an index into Clips together with its elapsed time. Play
 * applies the clip's start at once, and Update advances the time, applies the sampled values and
 * ends the clip.
 */
#include "platform/ui/ui_animation.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void UiAnimation::AddClip(UiClip clip) {
    for (auto& c : Clips)
        if (c.Name == clip.Name) {
            // Replacing in place keeps the other clips' positions, so the playing index still
            // points at the same slot.
            c = std::move(clip);
            return;
        }
    Clips.push_back(std::move(clip));
}

bool UiAnimation::Play(std::string_view name) {
    for (std::size_t i = 0; i < Clips.size(); ++i)
        if (Clips[i].Name == name) {
            _playing = static_cast<int>(i);
            _time = 0;
            Apply(Clips[i], 0);
            return true;
        }
    GetLog().Info("No clip '" + std::string(name) + "' on '" + GetObject().Name() + "'");
    return false;
}

// Alpha and scale stay as they were last applied, and onClipEnd doesn't fire.
void UiAnimation::Stop() { _playing = -1; }

bool UiAnimation::IsPlaying(std::string_view name) const {
    return _playing >= 0 && static_cast<std::size_t>(_playing) < Clips.size() &&
           Clips[static_cast<std::size_t>(_playing)].Name == name;
}

void UiAnimation::Update() {
    if (_playing < 0 || static_cast<std::size_t>(_playing) >= Clips.size()) return;
    _time += GetTime().DeltaTime();
    const UiClip& clip = Clips[static_cast<std::size_t>(_playing)];
    Apply(clip, _time);
    // The small margin absorbs float rounding in the summed time. The pose was applied just above,
    // so listeners find the panel in its final state.
    if (_time + 1e-6f < clip.Length) return;
    std::string name = clip.Name;  // a listener may change the clips
    // Cleared before the event, so a listener can start the next clip without it being stopped
    // here.
    _playing = -1;
    onClipEnd.Invoke(name);
}

void UiAnimation::Apply(const UiClip& clip, float time) {
    if (!clip.Alpha.empty()) {
        auto* group = GetComponent<CanvasGroup>();
        if (!group) group = &GetObject().AddComponent<CanvasGroup>();
        group->Alpha = mathf::Clamp01(UiClip::Sample(clip.Alpha, time));
    }
    if (!clip.Scale.empty()) {
        float s = UiClip::Sample(clip.Scale, time);
        if (auto* rt = GetComponent<RectTransform>()) rt->SetScale({s, s});
    }
}

}  // namespace platform
