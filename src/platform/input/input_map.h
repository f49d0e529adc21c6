#pragma once
// Which keys, buttons and sticks feed which named action, per controller kind, category
// (0 GamePlay, 1 MainMenu, 2 Story) and layout. Maps come from "input/keyboard.json" and
// "input/gamepad.json" under the asset root:
//
//   { "maps": [ { "category": 0, "layout": 0, "player": 0,
//                 "actions": { "Jump": ["Z", "Space"], "MoveX": ["-Left", "+Right", "leftx"] } } ] }
//
// An element is a key name (keyboard) or a button or axis name (gamepad). A leading '+' or
// '-' gives a button the axis value +1 or -1, and turns an axis around. "player" picks
// the input player a keyboard map belongs to; without it a map serves every player.
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/controller.h"

namespace platform {

struct InputElement {
    std::string Name;  // as written, without the sign
    int Code = -1;     // scancode, or button / axis index of the gamepad
    bool IsAxis = false;
    float Sign = 1;
    bool Signed = false;  // written with '+' or '-'
};

struct InputAction {
    std::string Name;
    std::vector<InputElement> Elements;
};

struct ActionMap {
    int Category = 0;
    int Layout = 0;
    int Player = -1;  // -1: any player
    std::vector<InputAction> Actions;
};

class InputMapSet {
public:
    // Never throws; on failure returns false and says why in `error`, leaving the set empty.
    bool Parse(std::string_view json, ControllerKind kind, std::string& error);
    // The map for this player (its own first, then one for any player), or null.
    const ActionMap* Find(int category, int layout, int player) const;
    const std::vector<ActionMap>& Maps() const { return _maps; }

    // The maps the game ships with, used when a file is missing or bad.
    static std::string_view BuiltInJson(ControllerKind kind);
    static const char* FileStem(ControllerKind kind);

private:
    std::vector<ActionMap> _maps;
};

}  // namespace platform
