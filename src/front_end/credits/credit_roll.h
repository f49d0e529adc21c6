#pragma once
// The credits roll: reads the credits mark-up (see credit_markup.h) line by line and lets
// each line rise from the bottom of its panel, in columns of texts and pictures copied from
// the scene's templates. Lines come in one at a time, spaced by their height at the scroll
// speed; items that leave the panel at the top are destroyed. Event tags reach
// `eventCallback` as their line comes in.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace game {

class CreditRoll : public platform::Component {
public:
    struct TextPair {
        std::string name;
        platform::Ref<platform::Text> text;
    };
    struct ImagePair {
        std::string name;
        platform::Ref<platform::Image> image;
    };
    using EventCallback = platform::UiEvent<const std::string&>;
    // One item on the roll: a text or an image.
    struct VisibleComponent {
        platform::Ref<platform::Text> text;
        platform::Ref<platform::Image> image;
        platform::Object* Object() const;
        platform::RectTransform* Rect() const;
        float Height() const;
    };

    std::vector<TextPair> textTemplates;  // the first is the default style
    std::vector<ImagePair> imageTemplates;
    std::string credits;      // the mark-up
    float scrollSpeed = 60;   // layout units per second
    float columnSpace = 20;   // inset of left- and right-aligned texts in their column
    EventCallback eventCallback;

    platform::Ref<platform::Text> currentText;
    std::vector<std::string> creditLines;
    int currentLineIndex = 0;
    std::vector<VisibleComponent> visibleComponents;
    float nextShowTime = 0;
    platform::Ref<platform::RectTransform> rectTransform;

    float PlayTime() const { return _playTime; }
    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }

    void Awake() override;
    void Update() override;

    void Play();
    void Stop();
    void Pause();
    void Resume();
    platform::Text* getTextTemplate(std::string_view name) const;
    platform::Image* getImageTemplate(std::string_view name) const;

private:
    void ShowNextLine();
    float EmptyLineHeight() const;
    platform::Text& CopyText(const platform::Text& style, std::string text);
    platform::Image& CopyImage(const platform::Image& picture);
    void Place(const VisibleComponent& item, float x, float y);
    void Scroll(float distance);
    float _playTime = 0;
    bool _playing = false;
    bool _paused = false;
};

}  // namespace game
