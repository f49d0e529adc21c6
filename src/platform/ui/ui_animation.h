#pragma once
// Plays named clips on a UI panel (through a canvas group on the panel for alpha) on
// scaled game time. Playing a clip replaces the one running; the first frame shows the
// clip's start. onClipEnd fires once when a clip reaches its end (not when replaced).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_clip.h"
#include "platform/ui/ui_event.h"

namespace platform {

class UiAnimation : public Component {
public:
    std::vector<UiClip> Clips;
    UiEvent<const std::string&> onClipEnd;

    void AddClip(UiClip clip);
    // False (and a log line) for an unknown clip.
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return _playing >= 0; }
    bool IsPlaying(std::string_view name) const;
    float ClipTime() const { return _time; }

    void Update() override;

private:
    void Apply(const UiClip& clip, float time);
    int _playing = -1;
    float _time = 0;
};

}  // namespace platform
