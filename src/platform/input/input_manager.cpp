/*
 * Gathers keyboard, pad, pointer and text input from SDL events, replay lines and the Simulate
 * calls, and presents it to the players once per frame. Between frames, input only updates key and
 * pad state or joins pending queues. OnFrameBegin then applies the replay lines that are due,
 * announces controller changes, turns the pending events into the frame's events, updates the
 * players and clears the taps, in that order. While recording, it also writes the frame's input as
 * lines that LoadReplay can read back. Controllers stay listed for the whole run, whereas pads are
 * dropped when they disconnect.
 */
#include "platform/input/input_manager.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/core/words.h"
#include "platform/services/file_io.h"

namespace platform {

namespace {
constexpr std::size_t MaxReplayBytes = 64u << 20;
// Tested before each character is added, so the last one may run past it: at 255 bytes a four-byte
// character is still taken, making 259.
constexpr std::size_t MaxTextEventBytes = 256;
constexpr float AxisActivity = 0.5f;
// More pads than anyone plugs in; a replay asking for more is broken or hostile.
constexpr std::size_t MaxSimulatedPads = 8;

// to_chars without a precision gives the shortest text that reads back as the same float, whatever
// the locale, so recorded values survive the trip through ParseFloat unchanged.
std::string FormatValue(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// The whole word must be a finite number: "1.5x", "inf" and "nan" all fail. On failure out may
// already have been overwritten, so use it only when this returns true.
bool ParseFloat(std::string_view s, float& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

// Fails on trailing characters and on values that don't fit T; with an unsigned T, as for frame
// numbers, a minus sign fails too.
template <class T> bool ParseInt(std::string_view s, T& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// The text after the first `count` words.
std::string_view RestAfter(std::string_view line, int count) {
    std::size_t i = 0;
    for (int w = 0; w < count; ++w) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
    }
    // Given "text", two blanks and "hi" with a count of 1, the first blank is dropped and the
    // second stays part of the text.
    if (i < line.size()) ++i;  // one separator; the rest is kept as typed
    return line.substr(std::min(i, line.size()));
}

// A name that may hold spaces: from its first word up to the value word, as typed between.
std::string NameBetween(std::string_view line, std::string_view first, std::string_view value) {
    // Both words must be views into this very line, with first before value, because the offsets
    // come from subtracting their pointers. In "0 Move Left 1" the words "Move" and "1" give the
    // name "Move Left".
    std::string_view name = line.substr(static_cast<std::size_t>(first.data() - line.data()),
                                        static_cast<std::size_t>(value.data() - first.data()));
    while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
    return std::string(name);
}

// Drops bytes that are not well-formed UTF-8 and control characters, so outside text can't
// corrupt a field.
std::string CleanUtf8(std::string_view in) {
    std::string out;
    std::size_t i = 0;
    while (i < in.size() && out.size() < MaxTextEventBytes) {
        auto c = static_cast<unsigned char>(in[i]);
        // The high bits of the lead byte tell the length: 0xC3 shifted right by 5 is 6, so two
        // bytes. A stray continuation byte matches no case and gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > in.size()) {
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(in[i + k]) >> 6) != 2) ok = false;
        if (ok && len == 1 && (c < 0x20 || c == 0x7f)) ok = false;
        if (ok) out.append(in.substr(i, len));
        // After a bad sequence only its first byte is skipped, so a good character right behind it
        // survives: 0xC3 followed by "A" loses the 0xC3 and keeps the "A".
        i += ok ? len : 1;
    }
    return out;
}

DeviceKind ModelOf(SDL_GameController* gc) {
    switch (SDL_GameControllerGetType(gc)) {
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return DeviceKind::FirstConsole;
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5: return DeviceKind::SecondConsole;
        default: return DeviceKind::Other;
    }
}
}  // namespace

// buttons holds the current state, while taps remembers a press since the last frame, so one
// released before the frame begins is still seen. A non-null handle is owned by the pad's entry
// here and must be closed when the entry goes, as RemovePad and the destructor do.
struct InputManager::Pad {
    int controllerId = 0;
    int instanceId = -1;  // SDL joystick instance; -1 for simulated pads
    SDL_GameController* handle = nullptr;
    std::array<std::uint8_t, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    std::array<std::uint8_t, SDL_CONTROLLER_BUTTON_MAX> taps{};
    std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
};

// number is the line's place in its source text, kept for error messages because sorting by frame
// loses it.
struct InputManager::ScriptLine {
    std::uint64_t frame = 0;
    std::string line;  // the words after the frame
    int number = 0;
};

InputManager::InputManager(Engine& engine) : _engine(engine) {
    _touch = engine.Config().touch;
    _keys.assign(SDL_NUM_SCANCODES, 0);
    _keyTaps.assign(SDL_NUM_SCANCODES, 0);
    auto keyboard = std::make_unique<Controller>();
    keyboard->Id = KeyboardId;
    keyboard->Name = "Keyboard";
    keyboard->HardwareName = "Keyboard";
    keyboard->Kind = ControllerKind::Keyboard;
    keyboard->IsJoystickKind = !_touch;
    keyboard->Connected = !_touch;
    // The keyboard has to go in first, since its id doubles as its index. With touch it is still
    // added, merely marked as not connected, so that pad ids keep matching their positions.
    _controllers.push_back(std::move(keyboard));
    for (int i = 0; i < PlayerCount; ++i) _players[i] = std::make_unique<InputPlayer>(*this, i);
    LoadMapFiles();
    // Real pads only with a window: a headless run takes its input from the replay alone.
    if (!engine.Config().headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) _devicesOpen = true;
}

InputManager::~InputManager() {
    // Pads must be closed before the controller subsystem they belong to is shut down. Text input
    // is stopped only if SDL's video part is still running at this point.
    StopRecording();
    for (auto& pad : _pads)
        if (pad->handle) SDL_GameControllerClose(pad->handle);
    _pads.clear();
    if (_textInput && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    if (_devicesOpen) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputManager::LoadMapFiles() {
    for (ControllerKind kind : {ControllerKind::Keyboard, ControllerKind::Gamepad}) {
        // Each kind is loaded on its own, so a broken file for one leaves the other's in use. A
        // missing file and a rejected one both end at the log line and the built-in map below.
        InputMapSet& set = _maps[static_cast<int>(kind)];
        std::string file = std::string(InputMapSet::FileStem(kind)) + ".json";
        std::string error;
        auto text = _engine.LoadTextAsset(InputMapSet::FileStem(kind));
        if (!text) error = "it is missing or unreadable";
        else if (set.Parse(*text, kind, error)) continue;
        _engine.GetLog().Error("Input map file '" + file + "' not used: " + error + "; using the built-in maps");
        std::string builtInError;
        set.Parse(InputMapSet::BuiltInJson(kind), kind, builtInError);
    }
}

// ------------------------------------------------------------------ players, controllers

InputPlayer* InputManager::GetPlayer(int id) {
    return id >= 0 && id < PlayerCount ? _players[static_cast<std::size_t>(id)].get() : nullptr;
}

// Only connected pads are walked, however many came and went.
std::vector<const Controller*> InputManager::Controllers() const {
    std::vector<const Controller*> out;
    const Controller& keyboard = *_controllers[KeyboardId];
    if (keyboard.Connected && keyboard.IsJoystickKind) out.push_back(&keyboard);
    for (auto& p : _pads)
        if (const Controller* c = GetController(p->controllerId)) out.push_back(c);
    return out;
}

// Ids are handed out in order and controllers are never dropped, so an id is its index.
const Controller* InputManager::GetController(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= _controllers.size()) return nullptr;
    return _controllers[static_cast<std::size_t>(id)].get();
}

int InputManager::AddControllerConnectedListener(ControllerListener listener) {
    _listeners.push_back({_nextListener, true, std::move(listener)});
    return _nextListener++;
}

int InputManager::AddControllerDisconnectedListener(ControllerListener listener) {
    _listeners.push_back({_nextListener, false, std::move(listener)});
    return _nextListener++;
}

void InputManager::RemoveListener(int id) {
    // Both sorts of listener draw their ids from one counter, so an id can't match an entry of the
    // other sort; an unknown id removes nothing.
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void InputManager::Notify(bool connected, const Controller& controller) {
    auto listeners = _listeners;  // a listener may subscribe or leave
    // Because a copy is walked, a listener removed during this round may still be called once
    // more, and one added now first hears of a later change. Exceptions are caught per listener so
    // that the rest still get their call.
    for (auto& l : listeners) {
        if (l.connected != connected || !l.call) continue;
        try {
            l.call(controller);
        } catch (const std::exception& e) {
            _engine.GetLog().Error(std::string("A controller listener failed: ") + e.what());
        } catch (...) {
            _engine.GetLog().Error("A controller listener failed");
        }
    }
}

InputManager::Pad* InputManager::FindPad(int controllerId) {
    for (auto& p : _pads)
        if (p->controllerId == controllerId) return p.get();
    return nullptr;
}

int InputManager::AddPad(std::string name, std::string hardwareName, DeviceKind model, void* handle, int instanceId) {
    auto c = std::make_unique<Controller>();
    // The new id must equal the index the controller gets in _controllers, so take an id only
    // together with the push below, and never erase from that list.
    c->Id = _nextControllerId++;
    c->Name = std::move(name);
    c->HardwareName = std::move(hardwareName);
    c->Kind = ControllerKind::Gamepad;
    c->Model = model;
    auto pad = std::make_unique<Pad>();
    pad->controllerId = c->Id;
    pad->instanceId = instanceId;
    pad->handle = static_cast<SDL_GameController*>(handle);
    int id = c->Id;
    _controllers.push_back(std::move(c));
    _pads.push_back(std::move(pad));
    // The controller can be looked up at once, but listeners hear of it only when
    // ProcessDeviceChanges runs in OnFrameBegin.
    _pendingDevices.emplace_back(true, id);
    return id;
}

void InputManager::RemovePad(int controllerId) {
    if (controllerId < 0 || static_cast<std::size_t>(controllerId) >= _controllers.size()) return;
    Controller& c = *_controllers[static_cast<std::size_t>(controllerId)];
    // The controller is marked and kept, not erased, so later ids remain valid indices. Testing
    // Connected makes a repeated removal queue no second notice.
    if (c.Kind == ControllerKind::Gamepad && c.Connected) {
        c.Connected = false;
        _pendingDevices.emplace_back(false, controllerId);
    }
    for (auto& p : _players) p->RemoveController(controllerId);
    std::erase_if(_pads, [&](const std::unique_ptr<Pad>& p) {
        if (p->controllerId != controllerId) return false;
        if (p->handle) SDL_GameControllerClose(p->handle);
        return true;
    });
}

void InputManager::ProcessDeviceChanges() {
    // The queue is taken over before any listener runs, so a change made by a listener waits for
    // the next call and doesn't disturb this loop.
    auto changes = std::move(_pendingDevices);
    _pendingDevices.clear();
    for (auto [connected, id] : changes) {
        const Controller* c = GetController(id);
        if (!c) continue;
        _engine.GetLog().Info((connected ? "Controller connected: " : "Controller disconnected: ") + c->Name);
        Controller copy = *c;  // listeners may change the list
        Notify(connected, copy);
    }
}

// ------------------------------------------------------------------ platform events

void InputManager::HandleEvent(const SDL_Event& e) {
    // Runs once, at the first event after video has started. It also carries out a
    // SetTextInputActive call made earlier, which could do no more than store the wish.
    if (!_textInputSynced && SDL_WasInit(SDL_INIT_VIDEO)) {
        // SDL starts desktop windows with text input on; it stays off until a field wants it.
        _textInputSynced = true;
        if (_textInput) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            auto code = static_cast<std::size_t>(e.key.keysym.scancode);
            if (code >= _keys.size()) break;
            bool down = e.type == SDL_KEYDOWN;
            _activeKind = DeviceKind::Other;
            if (down && _textInput) {
                // A key typed into a text field is editing, not an action: the menu under
                // the field stays put while an address is typed, and the Return that ends
                // the edit selects nothing.
                const char* name = SDL_GetScancodeName(e.key.keysym.scancode);
                if (name && *name) _pendingText.push_back({TextEvent::Kind::Key, name});
                break;
            }
            // Key repeat sends further downs for a held key; testing the old state keeps them from
            // counting as new taps. Releases get here even while text input is on, so a key held
            // when editing began doesn't stay stuck down.
            if (down && !_keys[code]) _keyTaps[code] = 1;
            _keys[code] = down;
            break;
        }
        case SDL_TEXTINPUT:
            if (_textInput) _pendingText.push_back({TextEvent::Kind::Commit, CleanUtf8(e.text.text)});
            break;
        case SDL_TEXTEDITING:
            if (_textInput) _pendingText.push_back({TextEvent::Kind::Composition, CleanUtf8(e.edit.text)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            _pendingPointer.push_back({e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, -1,
                                       {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            _pendingPointer.push_back(
                {PointerPhase::Move, -1, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger positions are fractions of the window; the UI works in screen pixels.
            int w = 960, h = 540;
            // The renderer's logical size is preferred; SDL reports it as 0 by 0 when none is set,
            // and the output size is used instead. Without a renderer the window size serves, and
            // without a window the defaults above. A finger at 0.5 across a width of 960 lands at
            // 480.
            if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) {
                if (SDL_Renderer* r = SDL_GetRenderer(win)) {
                    SDL_RenderGetLogicalSize(r, &w, &h);
                    if (w == 0 || h == 0) SDL_GetRendererOutputSize(r, &w, &h);
                } else {
                    SDL_GetWindowSize(win, &w, &h);
                }
            }
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            // The mask clears the sign bit, so a finger's id can't be confused with the mouse's
            // -1.
            _pendingPointer.push_back({phase, static_cast<int>(e.tfinger.fingerId & 0x7fffffff),
                                       {e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)}});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            if (!_devicesOpen) break;
            SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
            if (!gc) break;
            // In this event SDL's which is a device index, but in removal, button and axis events
            // it is the instance id, so the instance id is what gets stored for matching.
            int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
            for (auto& p : _pads)
                if (p->instanceId == instance) {
                    // SDL counts how often a controller was opened, so this close undoes only the
                    // open above and the stored handle remains usable.
                    SDL_GameControllerClose(gc);  // already open: SDL reports pads present at start too
                    return;
                }
            const char* name = SDL_GameControllerName(gc);
            const char* hw = SDL_JoystickName(SDL_GameControllerGetJoystick(gc));
            AddPad(name ? name : "Game controller", hw ? hw : (name ? name : "Game controller"), ModelOf(gc), gc,
                   instance);
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto& p : _pads)
                if (p->instanceId == e.cdevice.which) {
                    // RemovePad erases from the list being walked, so the loop has to stop right
                    // after it.
                    RemovePad(p->controllerId);
                    break;
                }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            for (auto& p : _pads)
                if (p->instanceId == e.cbutton.which && e.cbutton.button < p->buttons.size()) {
                    bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                    if (down && !p->buttons[e.cbutton.button]) p->taps[e.cbutton.button] = 1;
                    p->buttons[e.cbutton.button] = down;
                    if (const Controller* c = GetController(p->controllerId)) _activeKind = c->Model;
                }
            break;
        case SDL_CONTROLLERAXISMOTION:
            for (auto& p : _pads)
                if (p->instanceId == e.caxis.which && e.caxis.axis < p->axes.size()) {
                    // SDL's axis range is lopsided, -32768 to 32767: dividing the low end by 32767
                    // gives slightly less than -1, which the maximum cuts off.
                    float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
                    p->axes[e.caxis.axis] = v;
                    // Only a push beyond half way changes the active kind, so a drifting stick
                    // doesn't take it over from the device really in use.
                    if (std::fabs(v) > AxisActivity)
                        if (const Controller* c = GetController(p->controllerId)) _activeKind = c->Model;
                }
            break;
        default: break;
    }
}

// ------------------------------------------------------------------ the frame

float InputManager::KeyValue(int scancode) const {
    if (scancode < 0 || static_cast<std::size_t>(scancode) >= _keys.size()) return 0;
    auto i = static_cast<std::size_t>(scancode);
    // A key pressed and released between two frames is already up in _keys, yet its tap makes it
    // read 1 until OnFrameBegin has updated the players.
    return _keys[i] || _keyTaps[i] ? 1.0f : 0.0f;
}

float InputManager::PadButtonValue(int controllerId, int button) const {
    for (auto& p : _pads)
        if (p->controllerId == controllerId && button >= 0 && static_cast<std::size_t>(button) < p->buttons.size()) {
            auto i = static_cast<std::size_t>(button);
            return p->buttons[i] || p->taps[i] ? 1.0f : 0.0f;
        }
    return 0;
}

float InputManager::PadAxisValue(int controllerId, int axis) const {
    for (auto& p : _pads)
        if (p->controllerId == controllerId && axis >= 0 && static_cast<std::size_t>(axis) < p->axes.size())
            return p->axes[static_cast<std::size_t>(axis)];
    return 0;
}

void InputManager::OnFrameBegin() {
    std::uint64_t frame = _engine.GetTime().FrameCount();
    // Replay lines go first because they may connect pads or queue pointer and text events, which
    // then count in this same frame. Controller changes are announced before the players update,
    // so what listeners do about them is already in place.
    ApplyScript(frame);
    ProcessDeviceChanges();

    // Events that arrive from here on collect in the emptied queues and belong to the next frame.
    _framePointer = std::move(_pendingPointer);
    _pendingPointer.clear();
    _frameText = std::move(_pendingText);
    _pendingText.clear();

    for (auto& p : _players) p->Update();
    // Taps may be cleared only after the players have read them; any earlier, and a press shorter
    // than a frame would be lost.
    std::fill(_keyTaps.begin(), _keyTaps.end(), 0);
    for (auto& p : _pads) p->taps.fill(0);

    if (_record.IsOpen()) {
        for (auto& p : _players)
            for (auto& [name, s] : p->_actions) {
                auto key = std::make_pair(p->Id(), name);
                auto it = _recorded.find(key);
                // Only changes are written, and an action without an entry counts as 0. Values of
                // 0, 1, 1, 0 over four frames give two lines: 1 in the second frame and 0 in the
                // fourth.
                float before = it == _recorded.end() ? 0.0f : it->second;
                if (s.value != before) {
                    Record(std::to_string(p->Id()) + " " + name + " " + FormatValue(s.value));
                    _recorded[key] = s.value;
                }
            }
        for (auto& e : _framePointer) {
            const char* phase = e.Phase == PointerPhase::Down ? "down" : e.Phase == PointerPhase::Up ? "up" : "move";
            // The id is left out for the mouse, because the replay reader takes a missing id as -1
            // and rejects a negative one.
            Record(std::string("pointer ") + phase + " " + FormatValue(e.Position.x) + " " + FormatValue(e.Position.y) +
                   (e.PointerId >= 0 ? " " + std::to_string(e.PointerId) : std::string()));
        }
        // Compositions are left out, as the replay format has no line for them; the committed text
        // is what gets replayed.
        for (auto& t : _frameText)
            if (t.Type == TextEvent::Kind::Commit) Record("text " + t.Text);
            else if (t.Type == TextEvent::Kind::Key) Record("key " + t.Text);
        if (!_record.Flush()) _engine.GetLog().WriteFailed("the record file " + _recordPath, _record.Error());
    }
}

void InputManager::Record(const std::string& line) {
    // This is the same count OnFrameBegin passes to ApplyScript, so a replayed line takes effect
    // in the frame number it was recorded under.
    _record.Write(std::to_string(_engine.GetTime().FrameCount()) + ' ' + line + '\n');
}

// ------------------------------------------------------------------ text and virtual buttons

void InputManager::SetTextInputActive(bool active) {
    if (_textInput == active) return;
    _textInput = active;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (active) SDL_StartTextInput();
    else SDL_StopTextInput();
}

std::uint64_t InputManager::CurrentFrame() const {
    // Between frames, a change counts for the coming frame.
    std::uint64_t frame = _engine.GetTime().FrameCount();
    // A button pressed after frame 10 has ended is stamped 11, so GetVirtualButtonDown reports it
    // once the frame count reads 11.
    return _engine.InFrame() ? frame : frame + 1;
}

void InputManager::SetVirtualButton(std::string_view name, bool down) {
    auto it = _virtual.find(name);
    if (it == _virtual.end()) it = _virtual.emplace(std::string(name), VirtualState{}).first;
    VirtualState& v = it->second;
    // Repeating the current state changes nothing; a new stamp here would make a held button look
    // freshly pressed on every call.
    if (down == v.down) return;
    v.down = down;
    (down ? v.downFrame : v.upFrame) = CurrentFrame();
}

std::uint64_t InputManager::ReadFrame() const {
    // Read between frames, the answers are those of the frame that just ran.
    return _engine.GetTime().FrameCount();
}

bool InputManager::GetVirtualButtonDown(std::string_view name) const {
    auto it = _virtual.find(name);
    return it != _virtual.end() && it->second.downFrame == ReadFrame();
}

bool InputManager::GetVirtualButton(std::string_view name) const {
    auto it = _virtual.find(name);
    // A button pressed and released within one frame still reads as held for that frame, so code
    // that only polls this method doesn't miss it.
    return it != _virtual.end() && (it->second.down || it->second.downFrame == ReadFrame());
}

bool InputManager::GetVirtualButtonUp(std::string_view name) const {
    auto it = _virtual.find(name);
    // If the button was released and pressed again in the same frame, upFrame matches although it
    // is held; testing down keeps that from reading as a release.
    return it != _virtual.end() && it->second.upFrame == ReadFrame() && !it->second.down;
}

// ------------------------------------------------------------------ simulated devices

const Controller& InputManager::SimulateControllerConnected(std::string name, DeviceKind model) {
    // Instance -1 marks the pad as simulated: events from real devices carry ids of 0 or more and
    // so never match it. The reference returned below outlasts a disconnect, since the controller
    // stays in the list.
    int id = AddPad(name, name, model, nullptr, -1);
    return *GetController(id);
}

void InputManager::SimulateControllerDisconnected(int controllerId) { RemovePad(controllerId); }

void InputManager::SimulateKey(std::string_view keyName, bool down) {
    SDL_Scancode code = SDL_GetScancodeFromName(std::string(keyName).c_str());
    if (code == SDL_SCANCODE_UNKNOWN) return;
    SDL_Event e{};
    // Going through HandleEvent gives a simulated key the same treatment as a real one, so with
    // text input on a press becomes an edit key and not an action.
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    HandleEvent(e);
}

void InputManager::SimulatePadButton(int controllerId, std::string_view button, bool down) {
    Pad* p = FindPad(controllerId);
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(std::string(button).c_str());
    if (!p || b == SDL_CONTROLLER_BUTTON_INVALID) return;
    auto i = static_cast<std::size_t>(b);
    // Mirrors the button branch of HandleEvent, which can't be used here because it finds pads by
    // SDL instance, and simulated pads all share -1.
    if (down && !p->buttons[i]) p->taps[i] = 1;
    p->buttons[i] = down;
    if (const Controller* c = GetController(controllerId)) _activeKind = c->Model;
}

void InputManager::SimulatePadAxis(int controllerId, std::string_view axis, float value) {
    Pad* p = FindPad(controllerId);
    SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(std::string(axis).c_str());
    if (!p || a == SDL_CONTROLLER_AXIS_INVALID || !std::isfinite(value)) return;
    p->axes[static_cast<std::size_t>(a)] = std::clamp(value, -1.0f, 1.0f);
}

void InputManager::SimulatePointer(PointerPhase phase, Vec2 position, int pointerId) {
    _pendingPointer.push_back({phase, pointerId, position});
}

void InputManager::SimulateText(std::string text, TextEvent::Kind kind) {
    _pendingText.push_back({kind, kind == TextEvent::Kind::Key ? std::move(text) : CleanUtf8(text)});
}

// ------------------------------------------------------------------ replay and record

bool InputManager::LoadReplay(std::string_view text, std::string_view sourceName) {
    int number = 0;
    int bad = 0;
    std::vector<ScriptLine> lines;
    std::size_t pos = 0;
    // The end position itself is allowed so that a last line without a newline is still read;
    // moving pos past the end then stops the loop.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++number;
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto words = Words(line);
        if (words.empty() || words[0][0] == '#') continue;
        std::uint64_t frame = 0;
        if (words.size() < 2 || !ParseInt(words[0], frame)) {
            _engine.GetLog().Error(std::string(sourceName) + " line " + std::to_string(number) +
                                   ": expected \"frame what ...\"");
            ++bad;
            continue;
        }
        lines.push_back({frame, std::string(RestAfter(line, 1)), number});
    }
    // The sort is stable so that lines of one frame keep their written order; a pointer's down and
    // up in the same frame must not trade places.
    std::stable_sort(lines.begin(), lines.end(), [](const ScriptLine& a, const ScriptLine& b) { return a.frame < b.frame; });
    // Lines for frames already past still count from the next frame.
    _script.insert(_script.end(), lines.begin(), lines.end());
    // Lines before _scriptAt have been applied and must stay where they are. Sorting only the rest
    // merges the new lines with those still waiting, and for equal frames the ones loaded earlier
    // come first.
    std::stable_sort(_script.begin() + static_cast<long>(_scriptAt), _script.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.frame < b.frame; });
    // An empty or comment-only text counts as loaded, and so does one with a few bad lines. It
    // fails only when there were bad lines and not one usable line.
    return !lines.empty() || bad == 0;
}

// Drops just the lines still waiting, which keeps _scriptAt a valid index. Action values that
// earlier lines put into _scripted stay set.
void InputManager::ClearReplay() { _script.resize(_scriptAt); }

bool InputManager::LoadReplayFile(const std::string& path) {
    std::string text;
    if (auto read = ReadRegularFile(path, MaxReplayBytes, text); !read) {
        _engine.GetLog().Error("Replay file '" + path + "' cannot be read: " + read.error);
        return false;
    }
    return LoadReplay(text, path);
}

bool InputManager::StartRecording(const std::string& path) {
    StopRecording();
    if (auto opened = _record.Open(path); !opened) {
        _engine.GetLog().Error("Record file '" + path + "' cannot be written: " + opened.error);
        return false;
    }
    _recordPath = path;
    // The leading # makes LoadReplay skip this line as a comment.
    _record.Write("# frame player action value\n");
    // Forgetting the old values sets the baseline back to 0, so an action already held when
    // recording starts is written in the first recorded frame.
    _recorded.clear();
    return true;
}

void InputManager::StopRecording() {
    if (!_record.IsOpen()) return;
    if (!_record.Close()) _engine.GetLog().WriteFailed("the record file " + _recordPath, _record.Error());
}

void InputManager::ApplyScript(std::uint64_t frame) {
    while (_scriptAt < _script.size() && _script[_scriptAt].frame <= frame) {
        // The line is passed as a reference into _script, so nothing done while applying it may
        // load or clear a replay, which could move or destroy it.
        ApplyScriptLine(_script[_scriptAt]);
        ++_scriptAt;
    }
}

void InputManager::ApplyScriptLine(const ScriptLine& s) {
    auto words = Words(s.line);
    auto bad = [&](const char* why) {
        _engine.GetLog().Error("replay line " + std::to_string(s.number) + ": " + why);
    };
    // LoadReplay keeps a line only if something follows its frame number, so there is at least one
    // word here.
    std::string_view what = words[0];
    if (what == "pointer") {
        float x = 0, y = 0;
        int id = -1;
        if (words.size() < 4 || words.size() > 5 || !ParseFloat(words[2], x) || !ParseFloat(words[3], y) ||
            (words.size() == 5 && (!ParseInt(words[4], id) || id < 0)))
            return bad("expected \"pointer down|move|up X Y [TOUCH]\"");
        PointerPhase phase = words[1] == "down" ? PointerPhase::Down : words[1] == "up" ? PointerPhase::Up : PointerPhase::Move;
        if (words[1] != "down" && words[1] != "up" && words[1] != "move") return bad("unknown pointer phase");
        _pendingPointer.push_back({phase, id, {x, y}});
    } else if (what == "text") {
        _pendingText.push_back({TextEvent::Kind::Commit, CleanUtf8(RestAfter(s.line, 1))});
    } else if (what == "key") {
        if (words.size() < 2) return bad("expected \"key NAME\"");
        _pendingText.push_back({TextEvent::Kind::Key, std::string(RestAfter(s.line, 1))});
    } else if (what == "virtual") {
        float v = 0;
        if (words.size() < 3 || !ParseFloat(words.back(), v)) return bad("expected \"virtual NAME 0|1\"");
        // The last word is the value and everything between is the name, blanks included: "virtual
        // Big Jump 1" presses "Big Jump".
        SetVirtualButton(NameBetween(s.line, words[1], words.back()), v >= 0.5f);
    } else if (what == "connect") {
        // Only simulated pads still present are counted, so a replay may connect and disconnect
        // many in turn. Going over the limit is logged once, not for every further line.
        auto simulated = std::count_if(_pads.begin(), _pads.end(), [](auto& p) { return p->instanceId == -1; });
        if (static_cast<std::size_t>(simulated) >= MaxSimulatedPads) {
            if (!_padCapLogged)
                bad(("more than " + std::to_string(MaxSimulatedPads) +
                     " simulated controllers at once; further connects are ignored")
                        .c_str());
            _padCapLogged = true;
            return;
        }
        std::string name(RestAfter(s.line, 1));
        SimulateControllerConnected(name.empty() ? "Game controller" : name);
    } else if (what == "disconnect") {
        int id = 0;
        if (words.size() != 2 || !ParseInt(words[1], id)) return bad("expected \"disconnect ID\"");
        RemovePad(id);
    } else {
        int player = 0;
        float value = 0;
        // A line that starts with none of the words above has to start with a player number.
        if (words.size() < 3 || !ParseInt(what, player) || player < 0 || player >= PlayerCount ||
            !ParseFloat(words.back(), value))
            return bad("expected \"PLAYER ACTION VALUE\"");
        auto key = std::make_pair(player, NameBetween(s.line, words[1], words.back()));
        // Only non-zero values are kept, and each stays until a later line for the same player and
        // action replaces it. A value of 3 is stored as 1, and 0 removes the entry.
        if (value == 0) _scripted.erase(key);
        else _scripted[key] = std::clamp(value, -1.0f, 1.0f);
    }
}

}  // namespace platform
