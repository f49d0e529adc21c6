#pragma once
// A connected input device. The keyboard is one controller shared by both players, each
// reading its own keys; game controllers (pads) belong to at most one player at a time.
#include <string>

namespace platform {

enum class ControllerKind { Keyboard, Gamepad };

// What the face buttons look like, so prompts can name them.
enum class DeviceKind {
    FirstConsole,   // lettered face buttons in the mirrored layout
    SecondConsole,  // face buttons marked with shapes
    Other,
};

struct Controller {
    int Id = 0;                // unique for the run; the keyboard is 0
    std::string Name;          // as shown to players
    std::string HardwareName;  // as the device reports itself
    ControllerKind Kind = ControllerKind::Gamepad;
    DeviceKind Model = DeviceKind::Other;
    // Counts as a game controller for assignment: pads always, the keyboard on desktop.
    bool IsJoystickKind = true;
    bool Connected = true;
};

}  // namespace platform
