/*
 * Turns the JSON text of a keyboard or gamepad mapping into action maps, lists of named actions
 * with the SDL keys, buttons or axes that drive them, and looks those maps up by category, layout
 * and player. Parse checks shape, counts and ranges as it walks the document, resolves element
 * names to SDL codes and fills the map list that Find reads. The first error empties that list and
 * leaves a message, so a set is never half loaded. The two built-in texts have the form that Parse
 * expects.
 */
#include "platform/input/input_map.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Copies of assets/input/*.json; a test keeps them equal to the files.
constexpr std::string_view BuiltInKeyboard = R"json({
    "maps": [
        {
            "category": 0, "layout": 0, "player": 0,
            "actions": {
                "MoveX": ["-Left", "+Right", "-A", "+D"],
                "MoveY": ["-Down", "+Up", "-S", "+W"],
                "Jump": ["Space", "Z"],
                "Shoot": ["X"],
                "Melee": ["C"],
                "Pickup": ["E", "V"],
                "Pause": ["Escape", "Return"],
                "PauseSelect": ["Return", "Space", "Z"],
                "PauseBack": ["Backspace"],
                "Nav Pause": ["-Down", "+Up", "-S", "+W"]
            }
        },
        {
            "category": 0, "layout": 0, "player": 1,
            "actions": {
                "MoveX": ["-J", "+L"],
                "MoveY": ["-K", "+I"],
                "Jump": ["F"],
                "Shoot": ["G"],
                "Pickup": ["H"],
                "Pause": ["Tab"],
                "PauseSelect": ["F"],
                "PauseBack": ["Q"],
                "Nav Pause": ["-K", "+I"]
            }
        },
        {
            "category": 1, "layout": 0, "player": 0,
            "actions": {
                "Nav X": ["-Left", "+Right", "-A", "+D"],
                "Nav Y": ["-Down", "+Up", "-S", "+W"],
                "Select": ["Return", "Space", "Z"],
                "Back": ["Escape", "Backspace", "X"],
                "Stop": ["Escape"]
            }
        },
        {
            "category": 1, "layout": 0, "player": 1,
            "actions": {
                "Nav X": ["-J", "+L"],
                "Nav Y": ["-K", "+I"],
                "Select": ["F"],
                "Back": ["Q"],
                "Stop": ["Q"]
            }
        },
        {
            "category": 2, "layout": 0, "player": 0,
            "actions": {
                "Nav X": ["-Left", "+Right", "-A", "+D"],
                "Nav Y": ["-Down", "+Up", "-S", "+W"],
                "Select": ["Return", "Space", "Z"],
                "Back": ["Escape", "Backspace", "X"],
                "Stop": ["Escape", "Return", "Space"]
            }
        },
        {
            "category": 2, "layout": 0, "player": 1,
            "actions": {
                "Nav X": ["-J", "+L"],
                "Nav Y": ["-K", "+I"],
                "Select": ["F"],
                "Back": ["Q"],
                "Stop": ["Q", "F"]
            }
        }
    ]
}
)json";

// These maps name no player, so Parse gives them -1 and Find returns them for either player. SDL's
// stick y axis grows downward, hence "-lefty" beside "+dpup" where up is the positive direction.
constexpr std::string_view BuiltInGamepad = R"json({
    "maps": [
        {
            "category": 0, "layout": 0,
            "actions": {
                "MoveX": ["leftx", "-dpleft", "+dpright"],
                "MoveY": ["-lefty", "-dpdown", "+dpup"],
                "Jump": ["a"],
                "Shoot": ["x", "righttrigger"],
                "Melee": ["b"],
                "Pickup": ["y"],
                "Pause": ["start"],
                "PauseSelect": ["a"],
                "PauseBack": ["b", "back"],
                "Nav Pause": ["-lefty", "-dpdown", "+dpup"]
            }
        },
        {
            "category": 1, "layout": 0,
            "actions": {
                "Nav X": ["leftx", "-dpleft", "+dpright"],
                "Nav Y": ["-lefty", "-dpdown", "+dpup"],
                "Select": ["a", "start"],
                "Back": ["b", "back"],
                "Stop": ["start"]
            }
        },
        {
            "category": 2, "layout": 0,
            "actions": {
                "Nav X": ["leftx", "-dpleft", "+dpright"],
                "Nav Y": ["-lefty", "-dpdown", "+dpup"],
                "Select": ["a", "start"],
                "Back": ["b", "back"],
                "Stop": ["start", "b"]
            }
        }
    ]
}
)json";

// A count equal to a limit still passes: 64 maps load, 65 are refused before the first one is
// read.
constexpr std::size_t MaxMaps = 64;
constexpr std::size_t MaxActions = 64;
constexpr std::size_t MaxElements = 16;

// Looks up e.Name, which must already be without its sign. IsAxis is only ever set, not reset, so
// pass a fresh element.
bool ResolveElement(ControllerKind kind, InputElement& e) {
    if (kind == ControllerKind::Keyboard) {
        // A scancode stands for a key's physical position, so the bindings keep their shape on the
        // board whatever language layout the user has.
        SDL_Scancode code = SDL_GetScancodeFromName(e.Name.c_str());
        if (code == SDL_SCANCODE_UNKNOWN) return false;
        e.Code = static_cast<int>(code);
        return true;
    }
    SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(e.Name.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID) {
        e.Code = static_cast<int>(button);
        return true;
    }
    SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(e.Name.c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID) return false;
    e.Code = static_cast<int>(axis);
    // SDL numbers buttons and axes separately, both from 0: "a" and "leftx" each get code 0, and
    // only this flag tells them apart.
    e.IsAxis = true;
    return true;
}

// Names go into replay lines, so they must stay on one line and keep their words apart.
bool GoodActionName(const std::string& name) {
    // The limit counts bytes, so 33 two-byte UTF-8 letters (66 bytes) are too long. Inner spaces
    // are fine, as in "Nav X".
    if (name.empty() || name.size() > 64 || name.front() == ' ' || name.back() == ' ') return false;
    // The cast matters where char is signed: 0xC3, the first byte of "é", would read as -61, fall
    // below 0x20 and get the name refused.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\t') return false;
    return true;
}

// Takes the parsed type itself: a conversion would copy the whole map, nesting and all.
// Unsigned numbers are read as such, so a huge one cannot wrap into the range.
bool ReadInt(const nlohmann::ordered_json& object, const char* key, int fallback, int lo, int hi, int& out) {
    // A missing key succeeds with the fallback, which is not checked against lo and hi. On failure
    // out is left untouched.
    auto it = object.find(key);
    if (it == object.end()) {
        out = fallback;
        return true;
    }
    // The parser stores non-negative integers as unsigned. 4294967297 would become 1 if cut to int
    // first; compared at full width it exceeds 99 and fails.
    if (it->is_number_unsigned()) {
        auto v = it->get<std::uint64_t>();
        if (hi < 0 || v > static_cast<std::uint64_t>(hi) || static_cast<long long>(v) < lo) return false;
        out = static_cast<int>(v);
        return true;
    }
    // Parsed negatives, such as a player of -1, get past this test. Text, null and fractions do
    // not, and even 1.0 counts as a fraction.
    if (!it->is_number_integer()) return false;
    auto v = it->get<std::int64_t>();
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// Both views refer to static storage, so they stay valid for the whole run.
std::string_view InputMapSet::BuiltInJson(ControllerKind kind) {
    return kind == ControllerKind::Keyboard ? BuiltInKeyboard : BuiltInGamepad;
}

const char* InputMapSet::FileStem(ControllerKind kind) {
    return kind == ControllerKind::Keyboard ? "input/keyboard" : "input/gamepad";
}

// Replaces whatever the set held before, even when the new text turns out bad. The error string is
// written only on failure.
bool InputMapSet::Parse(std::string_view json, ControllerKind kind, std::string& error) {
    _maps.clear();
    auto fail = [&](std::string why) {
        _maps.clear();
        error = std::move(why);
        return false;
    };
    // The last argument turns exceptions off, so bad text yields a discarded value that must be
    // tested before use. The ordered type keeps actions in the order of the text.
    auto root = nlohmann::ordered_json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded()) return fail("not valid JSON");
    if (!root.is_object() || !root.contains("maps") || !root["maps"].is_array())
        return fail("no \"maps\" list");
    const auto& maps = root["maps"];
    if (maps.size() > MaxMaps) return fail("too many maps");
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const auto& m = maps[i];
        std::string where = "map " + std::to_string(i);
        if (!m.is_object()) return fail(where + " is not an object");
        ActionMap map;
        if (!ReadInt(m, "category", 0, 0, 99, map.Category)) return fail(where + ": \"category\" must be an integer from 0 to 99");
        if (!ReadInt(m, "layout", 0, 0, 99, map.Layout)) return fail(where + ": \"layout\" must be an integer from 0 to 99");
        // The upper bound 1 matches InputManager::PlayerCount of 2; the two must change together.
        if (!ReadInt(m, "player", -1, -1, 1, map.Player)) return fail(where + ": \"player\" must be an integer from -1 to 1");
        auto actions = m.find("actions");
        if (actions == m.end() || !actions->is_object()) return fail(where + ": no \"actions\" object");
        if (actions->size() > MaxActions) return fail(where + ": too many actions");
        for (auto it = actions->begin(); it != actions->end(); ++it) {
            if (!GoodActionName(it.key())) return fail(where + ": an action name must be 1 to 64 printable characters");
            // An empty list passes and gives an action with no elements.
            if (!it.value().is_array() || it.value().size() > MaxElements)
                return fail(where + ": action \"" + it.key() + "\" needs a short list of elements");
            InputAction action{it.key(), {}};
            for (const auto& el : it.value()) {
                if (!el.is_string()) return fail(where + ": action \"" + it.key() + "\" has a non-text element");
                std::string text = el.get<std::string>();
                InputElement e;
                // "-Left" becomes the name "Left" with Sign -1, while "leftx" keeps the default
                // sign fields. SDL's minus key is itself named "-", so it needs a sign in front,
                // as in "+-"; a lone "-" leaves an empty name and fails below.
                if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
                    e.Signed = true;
                    e.Sign = text[0] == '-' ? -1.0f : 1.0f;
                    text.erase(0, 1);
                }
                e.Name = text;
                // One unknown name rejects the whole set, not just its action.
                if (e.Name.empty() || !ResolveElement(kind, e))
                    return fail(where + ": unknown " + (kind == ControllerKind::Keyboard ? "key" : "button or axis") +
                                " \"" + text + "\" in action \"" + it.key() + "\"");
                action.Elements.push_back(std::move(e));
            }
            map.Actions.push_back(std::move(action));
        }
        _maps.push_back(std::move(map));
    }
    return true;
}

// A map for the exact player wins wherever it stands; otherwise the first map with player -1 is
// used, and null means neither exists. The pointer refers into _maps, so the next Parse makes it
// invalid.
const ActionMap* InputMapSet::Find(int category, int layout, int player) const {
    const ActionMap* any = nullptr;
    for (const auto& m : _maps) {
        if (m.Category != category || m.Layout != layout) continue;
        if (m.Player == player) return &m;
        if (m.Player == -1 && !any) any = &m;
    }
    return any;
}

}  // namespace platform
