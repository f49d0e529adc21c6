/*
 * Runs one hint chat as a set of timed routines. ChatStart picks the schedule of the occasion,
 * then starts the slide into view, one Chat per line and the slide out together, so their delays
 * count from the same moment and not from each other. Their handles are kept in _pending, which
 * lets a later chat stop what is left of an earlier one. Showing is set when a chat starts and
 * cleared once the bar has come down; a chat that comes due in between is dropped.
 */
#include "game/chat/chat_box.h"

#include "game/game_manager.h"
#include "platform/input/input_manager.h"
#include "platform/ui/rect_transform.h"

namespace game {

using namespace platform;

namespace {

// The steps must span the whole way: 70 - 3.5 * 40 = -70, so changing one of these numbers means
// changing another.
constexpr float HiddenY = 70, ShownY = -70, SlideStep = 3.5f;
constexpr int SlideSteps = 40;

struct Line {
    float delay;
    int index;
    enum Fill { None, Jump, Shoot, Melee, Total, Na } fill;
};

// first is the line shown while the bar slides in; slideUp is in seconds from the start of the
// chat, like the delays of the lines.
struct Schedule {
    int first;
    std::vector<Line> lines;
    float slideUp;
};

const Schedule& ScheduleOf(ChatBox::SpeakMode mode) {
    using F = Line::Fill;
    // Indexed by the value of SpeakMode, so the rows must keep the order of the enum.
    static const Schedule schedules[] = {
        {0, {{0.1f, 0, F::None}, {3, 1, F::Jump}, {6, 2, F::Shoot}, {9, 3, F::None}}, 12},  // Intro
        {4, {{0.1f, 4, F::Na}}, 4},                                                          // MoreHealth
        {7, {{0.1f, 7, F::Na}}, 4},                                                          // MoreGems
        {8, {{0.1f, 8, F::Na}}, 4},                                                          // MoreDamage
        {5, {{0.1f, 5, F::None}, {3, 6, F::Melee}}, 6},                                      // NewMelee
        {9, {{0.1f, 9, F::Melee}}, 4},                                                       // TeachMelee
        {10, {{0.1f, 10, F::Total}}, 4},                                                     // SpecialGems
        {11, {{0.1f, 11, F::Na}, {3, 12, F::Na}}, 7},                                        // SpecialGemsMax
    };
    return schedules[static_cast<int>(mode)];
}

}  // namespace

void ChatBox::Start() { ChooseButtons(); }

void ChatBox::ChooseButtons() {
    DeviceKind kind = DeviceKind::Other;
    if (auto* input = GetEngine().FindService<InputManager>()) kind = input->ActiveDeviceKind();
    const ButtonNames& names = ButtonsByDevice[kind == DeviceKind::FirstConsole    ? 0
                                               : kind == DeviceKind::SecondConsole ? 1
                                                                                   : 2];
    meleeButton = names.melee;
    jumpButton = names.jump;
    shootButton = names.shoot;
}

std::string ChatBox::Fill(std::string line, const std::vector<std::string>& names,
                          const std::vector<std::string>& values) {
    // Works through the pairs up to the end of the shorter list. With input = A, "Press { input }"
    // becomes "Press A"; the single spaces inside the braces are part of the match.
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        const std::string placeholder = "{ " + names[i] + " }";
        // Searching on behind the inserted value keeps a value that contains its own placeholder
        // from being replaced forever.
        for (std::size_t at = line.find(placeholder); at != std::string::npos;
             at = line.find(placeholder, at + values[i].size()))
            line.replace(at, placeholder.size(), values[i]);
    }
    return line;
}

void ChatBox::PlaceBar(float y) {
    if (Image* bar = Bar.Get())
        if (auto* rect = bar->GetObject().GetComponent<RectTransform>()) rect->AnchoredPosition.y = y;
}

void ChatBox::Play(const SoundClip& clip) {
    if (clip) SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, 1);
}

void ChatBox::ShowFrame(int frame) {
    Image* box = Box.Get();
    // A frame without a sprite leaves the last picture in place.
    if (box && frame >= 0 && frame < static_cast<int>(Sprites.size())) box->Sprite = Sprites[static_cast<std::size_t>(frame)];
}

Routine ChatBox::ChatStart(float delay, SpeakMode mode) {
    co_await Wait(delay);
    // Tested after the delay, so the state at that moment decides.
    if (Showing || ThingsToSay.empty()) co_return;
    // A chat that starts while another is on screen takes over: the old lines and slide-up
    // must not run into the new chat.
    for (RoutineHandle& h : _pending) StopRoutine(h);
    _pending.clear();
    // The device in use may have changed since Start.
    ChooseButtons();
    const Schedule& schedule = ScheduleOf(mode);
    Showing = true;
    if (Text* name = ChatName.Get()) name->SetText("Dr. Vovaz:");
    ShowFrame(0);
    if (Text* text = ChatText.Get())
        text->SetText(schedule.first < static_cast<int>(ThingsToSay.size())
                          ? ThingsToSay[static_cast<std::size_t>(schedule.first)]
                          : "");
    _pending.push_back(StartRoutine(SlideDown()));
    // Without player one the total stays 0 and is filled in as 0.
    int total = 0;
    if (CharacterBehavior* one = GameManager::Instance(GetEngine()).Player.Get())
        total = one->BehaviorParameters().MaxSpecialGems;
    for (const Line& line : schedule.lines) {
        std::vector<std::string> names = {"input", "inputType"}, values = {"", ""};
        switch (line.fill) {
            case Line::Jump: values = {jumpButton, "button"}; break;
            case Line::Shoot: values = {shootButton, "button"}; break;
            case Line::Melee: values = {meleeButton, "button"}; break;
            case Line::Total: names = {"total"}, values = {std::to_string(total)}; break;
            // The empty value takes "{ na }" out of the line.
            case Line::Na: names = {"na"}, values = {""}; break;
            case Line::None: break;
        }
        _pending.push_back(StartRoutine(Chat(line.delay, line.index, names, values, 0)));
    }
    _pending.push_back(StartRoutine(SlideUp(schedule.slideUp)));
}

Routine ChatBox::SlideDown() {
    if (!Showing) co_return;
    Play(SlideDownSound);
    for (int i = 0; i <= SlideSteps; ++i) {
        PlaceBar(HiddenY - SlideStep * static_cast<float>(i));
        co_await Wait(AnimationSpeed);
    }
    // From here another chat may take over, although lines of this one can still be waiting.
    Showing = false;
}

Routine ChatBox::SlideUp(float delay) {
    co_await Wait(delay);
    Play(SlideUpSound);
    for (int i = 0; i <= SlideSteps; ++i) {
        PlaceBar(ShownY + SlideStep * static_cast<float>(i));
        co_await Wait(AnimationSpeed);
    }
}

// The lists are taken by value because the routine outlives the loop pass that built them.
Routine ChatBox::Chat(float delay, int index, std::vector<std::string> varName, std::vector<std::string> value,
                      int start) {
    co_await Wait(delay);
    if (index < 0 || index >= static_cast<int>(ThingsToSay.size())) {
        GetLog().Info("Chat line " + std::to_string(index) + " is missing; skipped");
        co_return;
    }
    if (Text* text = ChatText.Get()) text->SetText(Fill(ThingsToSay[static_cast<std::size_t>(index)], varName, value));
    Play(index % 2 == 1 ? Jargon2Sound : Jargon1Sound);
    // Seven rounds of five frames at 0.02 seconds each keep the portrait talking for about 0.7
    // seconds at the default speed.
    for (int round = 0; round < 7; ++round)
        for (int frame = start; frame <= start + 4; ++frame) {
            ShowFrame(frame);
            co_await Wait(2 * AnimationSpeed);
        }
}

Routine ChatBox::Smile() {
    co_await Wait(AnimationSpeed);
    ShowFrame(0);
}

}  // namespace game
