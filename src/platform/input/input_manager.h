#pragma once
// The engine's input service. At the start of each frame (frame phase 1) it takes the
// platform events gathered since the last frame (or the lines of a replay), reports
// controllers that came and went, and works out every player's named actions for the
// frame. Headless runs open no devices: their input is the replay, so they stay
// deterministic.
//
// Replay and record files hold one input change per line, "frame what ...":
//   12 0 Jump 1              player 0's action "Jump" at 1 from frame 12 on (0 lets go)
//   12 1 Nav X -0.5          action names may hold spaces; the value is the last word
//   30 pointer down 480 270  pointer down / move / up at screen pixels (y down); a fifth
//                            word names a touch (0, 1, ...), else it is the mouse
//   31 text hello            text typed (the rest of the line)
//   32 key Backspace         a key pressed for editing (Backspace, Return, ...)
//   40 virtual Jump 1        virtual (touch) button down (0: up)
//   50 connect Pad name      a game controller connects; "disconnect ID" removes one
// Lines starting with '#' and empty lines are ignored.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/input/controller.h"
#include "platform/input/input_map.h"
#include "platform/input/input_player.h"
#include "platform/services/file_io.h"

union SDL_Event;

namespace platform {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase Phase = PointerPhase::Down;
    int PointerId = -1;  // -1: the mouse; touches count from 0
    Vec2 Position;       // screen pixels, origin top-left, y down
};

struct TextEvent {
    enum class Kind { Commit, Composition, Key };
    Kind Type = Kind::Commit;
    std::string Text;  // UTF-8 text, or the key's name for Key
};

class InputManager : public EngineService {
public:
    static constexpr int PlayerCount = 2;
    static constexpr int KeyboardId = 0;

    explicit InputManager(Engine& engine);
    ~InputManager() override;
    int Order() const override { return -50; }  // after the render system pumps the events
    void OnFrameBegin() override;

    // --- platform events (the backend feeds them; any thread-free time before a frame)
    void HandleEvent(const SDL_Event& event);

    // --- players and controllers ------------------------------------------------------
    bool IsReady() const { return true; }
    InputPlayer* GetPlayer(int id);
    // Connected controllers of the joystick kind, the keyboard first (not in touch mode).
    std::vector<const Controller*> Controllers() const;
    const Controller* GetController(int id) const;
    int JoystickCount() const { return static_cast<int>(Controllers().size()); }
    bool TouchMode() const { return _touch; }
    // The kind of the controller that was used last.
    DeviceKind ActiveDeviceKind() const { return _activeKind; }

    using ControllerListener = std::function<void(const Controller&)>;
    int AddControllerConnectedListener(ControllerListener listener);
    int AddControllerDisconnectedListener(ControllerListener listener);
    void RemoveListener(int id);

    const InputMapSet& Maps(ControllerKind kind) const { return _maps[static_cast<int>(kind)]; }

    // --- pointer, text, virtual buttons -------------------------------------------------
    const std::vector<PointerEvent>& PointerEvents() const { return _framePointer; }
    const std::vector<TextEvent>& TextEvents() const { return _frameText; }
    // While on, the platform delivers composed text (on-screen keyboard, IME).
    void SetTextInputActive(bool active);
    bool TextInputActive() const { return _textInput; }

    void SetVirtualButton(std::string_view name, bool down);
    bool GetVirtualButtonDown(std::string_view name) const;
    bool GetVirtualButton(std::string_view name) const;
    bool GetVirtualButtonUp(std::string_view name) const;

    // --- scripted input -----------------------------------------------------------------
    // Bad lines are logged and skipped. False when nothing could be read. The lines join
    // those still to play.
    bool LoadReplay(std::string_view text, std::string_view sourceName = "replay");
    // Drops the replay lines not played yet; what they already pressed stays down.
    void ClearReplay();
    bool LoadReplayFile(const std::string& path);
    bool StartRecording(const std::string& path);
    void StopRecording();

    // --- simulated devices (tests, replays); they go through the same paths as SDL's ---
    const Controller& SimulateControllerConnected(std::string name, DeviceKind model = DeviceKind::Other);
    void SimulateControllerDisconnected(int controllerId);
    // By SDL's names: keys "Space", pad buttons "a", pad axes "leftx".
    void SimulateKey(std::string_view keyName, bool down);
    void SimulatePadButton(int controllerId, std::string_view button, bool down);
    void SimulatePadAxis(int controllerId, std::string_view axis, float value);
    void SimulatePointer(PointerPhase phase, Vec2 position, int pointerId = -1);
    void SimulateText(std::string text, TextEvent::Kind kind = TextEvent::Kind::Commit);

private:
    friend class InputPlayer;
    struct Pad;
    struct ScriptLine;
    struct Listener {
        int id;
        bool connected;
        ControllerListener call;
    };

    void LoadMapFiles();
    Pad* FindPad(int controllerId);
    int AddPad(std::string name, std::string hardwareName, DeviceKind model, void* handle, int instanceId);
    void RemovePad(int controllerId);
    void ApplyScript(std::uint64_t frame);
    void ApplyScriptLine(const ScriptLine& line);
    void ProcessDeviceChanges();
    void Record(const std::string& line);
    void Notify(bool connected, const Controller& controller);

    // Element values for players, this frame.
    float KeyValue(int scancode) const;
    float PadButtonValue(int controllerId, int button) const;
    float PadAxisValue(int controllerId, int axis) const;

    Engine& _engine;
    bool _touch = false;
    bool _devicesOpen = false;  // SDL game controllers (windowed runs only)
    bool _textInput = false;
    bool _textInputSynced = false;
    DeviceKind _activeKind = DeviceKind::Other;
    std::array<InputMapSet, 2> _maps;
    std::vector<std::unique_ptr<Controller>> _controllers;  // the keyboard first
    std::vector<std::unique_ptr<Pad>> _pads;
    std::array<std::unique_ptr<InputPlayer>, PlayerCount> _players;
    std::vector<std::uint8_t> _keys;     // held, by scancode
    std::vector<std::uint8_t> _keyTaps;  // went down since the last frame
    std::vector<std::pair<bool, int>> _pendingDevices;  // (connected, controller id)
    std::vector<Listener> _listeners;
    int _nextListener = 1;
    int _nextControllerId = 1;
    bool _padCapLogged = false;

    std::vector<PointerEvent> _pendingPointer, _framePointer;
    std::vector<TextEvent> _pendingText, _frameText;
    // A virtual button pressed during a frame (by the UI, after this service's turn) counts
    // in that same frame, so the frames it went down and up are kept.
    struct VirtualState {
        bool down = false;
        std::uint64_t downFrame = 0, upFrame = 0;
    };
    std::uint64_t CurrentFrame() const;
    std::uint64_t ReadFrame() const;
    std::map<std::string, VirtualState, std::less<>> _virtual;

    std::vector<ScriptLine> _script;
    std::size_t _scriptAt = 0;
    std::map<std::pair<int, std::string>, float> _scripted;
    FileWriter _record;
    std::string _recordPath;
    std::map<std::pair<int, std::string>, float> _recorded;
};

}  // namespace platform
