/*
 * Boils keyboard, pad and replay values down to one value per named action, which the button and
 * axis queries then read. LoadMap picks the category and layout read for each device kind, and
 * AddController decides whose pads count. Update merges all of these sources into the shared
 * action table before it derives the held flags. It has to run once per frame, because pressed and
 * released compare its held flag with the one from the run before.
 */
#include "platform/input/input_player.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input_manager.h"

namespace platform {

namespace {
// Applied to the magnitude, so an axis also works as a button: -0.6 is held, 0.4 is not, 0.5 just
// is.
constexpr float PressThreshold = 0.5f;

int KindIndex(ControllerKind kind) { return kind == ControllerKind::Keyboard ? 0 : 1; }

// The strongest element wins, so a stick and a d-pad bound together never add up past 1.
void Take(float v, float& best) {
    // On a tie the element read first stays: opposite keys at -1 and +1 give the first one's
    // value, not 0.
    if (std::fabs(v) > std::fabs(best)) best = v;
}
}  // namespace

const InputPlayer::ActionState* InputPlayer::Find(std::string_view action) const {
    auto it = _actions.find(action);
    return it == _actions.end() ? nullptr : &it->second;
}

bool InputPlayer::GetButtonDown(std::string_view action) const {
    const ActionState* s = Find(action);
    return s && s->held && !s->wasHeld;
}

bool InputPlayer::GetButton(std::string_view action) const {
    const ActionState* s = Find(action);
    return s && s->held;
}

bool InputPlayer::GetButtonUp(std::string_view action) const {
    const ActionState* s = Find(action);
    return s && !s->held && s->wasHeld;
}

float InputPlayer::GetAxis(std::string_view action) const {
    const ActionState* s = Find(action);
    return s ? s->value : 0.0f;
}

bool InputPlayer::AddController(const Controller& controller, bool removeFromOtherPlayers) {
    if (controller.Kind == ControllerKind::Keyboard || !controller.Connected) return controller.Connected;
    if (std::find(_joysticks.begin(), _joysticks.end(), controller.Id) != _joysticks.end()) return true;
    for (int p = 0; p < InputManager::PlayerCount; ++p) {
        InputPlayer* other = _manager.GetPlayer(p);
        if (!other || other == this) continue;
        bool owned = std::find(other->_joysticks.begin(), other->_joysticks.end(), controller.Id) !=
                     other->_joysticks.end();
        if (!owned) continue;
        // Returns before anything is pushed, so a refused pad leaves both lists as they were.
        if (!removeFromOtherPlayers) return false;
        other->RemoveController(controller.Id);
    }
    _joysticks.push_back(controller.Id);
    return true;
}

void InputPlayer::RemoveController(int controllerId) { std::erase(_joysticks, controllerId); }

bool InputPlayer::LoadMap(ControllerKind kind, int category, int layout) {
    // Update looks maps up with these same ids, so a map accepted here is found there too.
    int player = kind == ControllerKind::Keyboard ? _id : -1;
    if (!_manager.Maps(kind).Find(category, layout, player)) return false;
    _category[KindIndex(kind)] = category;
    _layout[KindIndex(kind)] = layout;
    return true;
}

bool InputPlayer::LoadMaps(int category, int layout) {
    // Both loads run before the results are joined, so false can still mean that one kind has
    // switched.
    bool keyboard = LoadMap(ControllerKind::Keyboard, category, layout);
    bool pads = LoadMap(ControllerKind::Gamepad, category, layout);
    return keyboard && pads;
}

int InputPlayer::MapCategory(ControllerKind kind) const { return _category[KindIndex(kind)]; }

void InputPlayer::Update() {
    // Entries are reset, not erased: a held action that the new map lacks drops to 0 and still
    // reports its release once.
    for (auto& [name, s] : _actions) {
        s.wasHeld = s.held;
        s.value = 0;
    }
    auto touch = [&](const std::string& name) -> ActionState& { return _actions[name]; };

    if (!_manager.TouchMode()) {
        if (const ActionMap* map = _manager.Maps(ControllerKind::Keyboard).Find(_category[0], _layout[0], _id)) {
            for (const auto& action : map->Actions) {
                ActionState& s = touch(action.Name);
                for (const auto& e : action.Elements) Take(_manager.KeyValue(e.Code) * e.Sign, s.value);
            }
        }
    }
    if (const ActionMap* map = _manager.Maps(ControllerKind::Gamepad).Find(_category[1], _layout[1], -1)) {
        for (int pad : _joysticks) {
            for (const auto& action : map->Actions) {
                ActionState& s = touch(action.Name);
                for (const auto& e : action.Elements) {
                    float v = e.IsAxis ? _manager.PadAxisValue(pad, e.Code) : _manager.PadButtonValue(pad, e.Code);
                    Take(v * e.Sign, s.value);
                }
            }
        }
    }
    // A replay speaks for the player directly, whatever its maps.
    for (auto& [key, value] : _manager._scripted)
        if (key.first == _id) Take(value, touch(key.second).value);

    // Held comes last, when every source has had its say. The clamp matters for sources above full
    // strength: 1.5 becomes 1.
    for (auto& [name, s] : _actions) {
        s.value = std::clamp(s.value, -1.0f, 1.0f);
        s.held = std::fabs(s.value) >= PressThreshold;
    }
}

}  // namespace platform
