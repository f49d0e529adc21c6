#pragma once
// A text bubble over an object for a while (scaled game time). It follows the object,
// goes when the object goes, and a new bubble over the same object replaces the old one.
//
//   SpeechBubble::Show(engine, boss, "Give me your gems!", 0, 3.0f);
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {

class Object;

class SpeechBubble : public Component {
public:
    std::string Text;
    int Type = 0;  // the bubble's look
    Color TextColor = Color::Black();
    Color BubbleColor = Color::White();
    Vec2 Offset{0, 2};  // world units above the object
    float LineHeight = 0.5f;

    static Ref<SpeechBubble> Show(Engine& engine, Object& target, std::string text, int type, float seconds,
                                  Color color = Color::White(), Vec2 offset = {0, 2});
    Object* Target() const { return _target.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Ref<Object> _target;
    int _drawCallback = 0;
};

}  // namespace platform
