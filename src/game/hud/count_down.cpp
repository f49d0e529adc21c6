/*
 * Runs the count as one routine that counts StartFrom itself down, so Start saves its value in
 * StartCount for StartManually to restore; Start must therefore have run first.
 */
#include "game/hud/count_down.h"

namespace game {

using namespace platform;

void CountDown::Start() {
    StartCount = StartFrom;
    if (Text* text = CountText.Get()) text->FontSize = 128;
    if (!Source) Source = GetComponent<AudioSource>();
    if (StartAuto) _count = StartRoutine(Count());
}

void CountDown::StartManually() {
    StartFrom = StartCount;
    // A count still running would take numbers from the new one.
    StopRoutine(_count);
    _count = StartRoutine(Count());
}

void CountDown::Show(const std::string& text, const SoundClip& clip) {
    if (Text* t = CountText.Get()) t->SetText(text);
    AudioSource* source = Source.Get();
    // With no clip the text still changes, and a sound already playing goes on.
    if (!source || !clip) return;
    source->Stop();
    source->SetClip(clip);
    source->SetLoop(false);
    source->Play();
}

Routine CountDown::Count() {
    while (StartFrom > 0) {
        Show(std::to_string(StartFrom), CountClip);
        co_await Wait(Delay);
        --StartFrom;
    }
    // An empty text also skips its wait: from 3 at Delay 1, the count lasts 3 s instead of 4.
    if (!StartText.empty()) {
        Show(StartText, StartClip);
        co_await Wait(Delay);
    }
    if (Text* t = CountText.Get()) t->SetText("");
}

}  // namespace game
