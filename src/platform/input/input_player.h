#pragma once
// One player's view of the input: named buttons (pressed this frame, held, released this
// frame) and axes in -1..1, read through the maps loaded for its controllers. The keyboard
// is shared by both players, each with its own keys; pads are assigned to one player.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/controller.h"

namespace platform {

class InputManager;
struct ActionMap;

class InputPlayer {
public:
    InputPlayer(InputManager& manager, int id) : _manager(manager), _id(id) {}

    int Id() const { return _id; }

    bool GetButtonDown(std::string_view action) const;  // pressed this frame
    bool GetButton(std::string_view action) const;      // held
    bool GetButtonUp(std::string_view action) const;    // released this frame
    float GetAxis(std::string_view action) const;       // -1..1

    // Pads assigned to this player, in the order they were given.
    const std::vector<int>& Joysticks() const { return _joysticks; }
    int JoystickCount() const { return static_cast<int>(_joysticks.size()); }
    // Gives a pad to this player, taking it from the other player unless told not to
    // (then a pad that already has a player is refused). The keyboard is always shared.
    bool AddController(const Controller& controller, bool removeFromOtherPlayers = true);
    void RemoveController(int controllerId);
    void ClearJoysticks() { _joysticks.clear(); }

    // Makes the map of this category and layout the one read for this player's controllers
    // of that kind; false (and the old map kept) when no such map exists.
    bool LoadMap(ControllerKind kind, int category, int layout = 0);
    // Both kinds.
    bool LoadMaps(int category, int layout = 0);
    int MapCategory(ControllerKind kind) const;

private:
    friend class InputManager;
    struct ActionState {
        float value = 0;
        bool held = false;
        bool wasHeld = false;
    };
    void Update();
    const ActionState* Find(std::string_view action) const;

    InputManager& _manager;
    int _id;
    std::vector<int> _joysticks;
    int _category[2] = {0, 0};  // by ControllerKind
    int _layout[2] = {0, 0};
    std::map<std::string, ActionState, std::less<>> _actions;
};

}  // namespace platform
