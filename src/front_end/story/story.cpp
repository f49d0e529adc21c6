/*
 * Runs a story scene from routines that Start sets going together, each waiting out its own delay.
 * LineTime and FadeTime fix when each panel is switched, uncovered and covered, and when the music
 * and the scene end. A skip does not cancel that schedule: it starts another End with a short
 * delay, and _ended lets only one through.
 */
#include "front_end/story/story.h"

#include "game/run/global_variables.h"
#include "platform/input/input_manager.h"
#include "platform/services/app.h"
#include "platform/ui/scene_fade.h"
#include "player/joystick_manager.h"

namespace game {

using namespace platform;

namespace {

constexpr float FadeStep = 0.025f;  // alpha per fader step
constexpr int AfterLastWorld = 11;

void SetAlpha(Image& image, float alpha) {
    Color c = image.color;
    c.a = alpha;
    image.color = c;
}

}  // namespace

void Story::Start() {
    // 1. the cursor and the music
    App::Of(GetEngine()).SetCursorVisible(false);
    music = GetObject().GetComponent<AudioSource>();
    InputManager& input = GetEngine().Service<InputManager>();
    // 2. the story's own input
    if (input.IsReady()) SetupInput();
    // 3. black from the first frame
    if (Image* fader = Fader.Get()) fader->color = Color::Black();
    // 4. the schedule of the panels
    const float L = LineTime, F = FadeTime;
    // With LineTime 3 and FadeTime 0.5, the second panel is set at 3.01 s and its covering begins
    // at 5.01 s, a second before the third is due.
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const float at = 0.01f + L * static_cast<float>(i);
        StartRoutine(FadeOutImage(Fader, 1, at));
        StartRoutine(SetPanel(panels[i], at));
        StartRoutine(FadeInImage(Fader, 0, 0.01f + L * static_cast<float>(i + 1) - 2 * F));
    }
    const float n = static_cast<float>(panels.size());
    // 5. the end, and 6. the music fading before it
    StartRoutine(End(L * n - F));
    // For three panels of 3 s the music starts falling at 7.5 s, a second before End is due at 8.5
    // s.
    FadeMusic(L * (n - 0.5f), L * 0.5f);
    // 7.
    GetLog().Info(std::to_string(input.JoystickCount()) + " joysticks present at Start");
}

void Story::Update() {
    InputManager& input = GetEngine().Service<InputManager>();
    if (!input.IsReady()) return;
    if (!_player) SetupInput();
    if (_player && _player->GetButton("Stop") && canStop) {
        // The music fade ends at 0.05 + 0.75 = 0.8 s, just when End acts.
        FadeMusic(0.05f, 0.75f);
        StartRoutine(End(0.8f));
        canStop = false;
    }
}

void Story::Stop() { StartRoutine(End(0.1f)); }

void Story::FadeMusic(float delay, float duration) {
    if (music) StartRoutine(FadeOut(music, delay, duration));
    else GetLog().Info("No audio to fade out!");
}

void Story::SetupInput() {
    if (_joystickFound) return;
    _player = GetEngine().Service<InputManager>().GetPlayer(playerId);
    if (!_player) return;
    _joystickFound = _player->JoystickCount() > 0;
    _player->LoadMaps(static_cast<int>(JoystickManager::JoystickMode::Story), 0);
}

Routine Story::End(float delay) {
    // The check follows the wait, so the request whose delay runs out first wins, not the one made
    // first.
    co_await Wait(delay);
    // The schedule, a skip and the screen button may all ask; only the first leads on.
    if (_ended) co_return;
    _ended = true;
    if (GlobalVariables::WorldIndex == AfterLastWorld) {
        SceneFade::FadeToScene(GetEngine(), "EndCredits", Color::Black(), 1.25f);
        co_return;
    }
    if (EndSound) SoundManager::Instance(GetEngine()).PlaySound(EndSound, GetTransform().Position(), false, 1);
    SceneFade::FadeToScene(GetEngine(), "MainMenu", Color::White(), 1.25f);
}

Routine Story::FadeOut(Ref<AudioSource> audioSource, float delay, float fadeTime) {
    co_await Wait(delay);
    AudioSource* source = audioSource.Get();
    if (!source) co_return;
    const float start = source->Volume();
    while ((source = audioSource.Get()) && source->Volume() > 0) {
        // The volume is read afresh each frame and lowered by a share of its starting value: from
        // 0.6 over 1.5 s it loses 0.4 a second.
        const float lowered = source->Volume() - start * GetTime().DeltaTime() / fadeTime;
        if (lowered <= 0) {
            source->SetVolume(0);
            source->Stop();
            co_return;
        }
        source->SetVolume(lowered);
        co_await NextFrame();
    }
}

Routine Story::SetPanel(Ref<Object> panel, float delay) {
    co_await Wait(delay);
    // The uncovering begins FadeTime / 80 after this switch, so the panels change while the fader
    // is still black.
    for (auto& p : panels)
        if (Object* o = p.Get()) o->SetActive(false);
    if (Object* shown = panel.Get()) shown->SetActive(true);
}

Routine Story::FadeInImage(Ref<Image> image, float alpha, float addedDelay) {
    // Each call sets one alpha and starts the next, and only the first carries the added delay.
    // Raising the fader's alpha covers the panel: 0 to 1 takes about 40 steps of 0.025.
    co_await Wait(FadeTime / 80 + addedDelay);
    Image* target = image.Get();
    if (!target) co_return;
    SetAlpha(*target, alpha);
    if (alpha < 1) StartRoutine(FadeInImage(image, alpha + FadeStep, 0));
}

Routine Story::FadeOutImage(Ref<Image> image, float alpha, float addedDelay) {
    co_await Wait(FadeTime / 80 + addedDelay);
    Image* target = image.Get();
    if (!target) co_return;
    SetAlpha(*target, alpha);
    if (alpha > 0) StartRoutine(FadeOutImage(image, alpha - FadeStep, 0));
}

}  // namespace game
