/*
 * Reads the chat text line by line into hints, talks and button names. Each line is split at its
 * first '=' into a head of two words, kind and key, and a trimmed value, and the kind decides
 * where the value goes. A line that can't be used adds a numbered message to errors, if the caller
 * wants them, and reading goes on.
 */
#include "game/chat/chat_lines.h"

#include <sstream>

namespace game {

namespace {

std::string Trim(std::string s) {
    auto first = s.find_first_not_of(" \t\r");
    // A blank line ends here, so the search for the last character below is sure to find one.
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

ChatLines ChatLines::Parse(std::string_view text, std::string* errors) {
    ChatLines lines;
    auto fail = [&](int number, const std::string& why) {
        if (errors) *errors += "line " + std::to_string(number) + ": " + why + "\n";
    };
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines and comments count too, so the reported number matches the one in an editor.
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        auto equals = line.find('=');
        if (equals == std::string::npos) {
            fail(number, "no '='");
            continue;
        }
        std::istringstream head(line.substr(0, equals));
        std::string kind, key;
        head >> kind >> key;
        std::string value = Trim(line.substr(equals + 1));
        if (kind == "hint") {
            int index = -1;
            // stoi throws on a key that isn't a number or is too large; index then stays -1 and is
            // refused below.
            try {
                index = std::stoi(key);
            } catch (...) {
            }
            if (index < 0 || index > 1000) {
                fail(number, "a hint needs its number");
                continue;
            }
            // Hints may come in any order: "hint 3" as the first one makes the list four long,
            // with 0 to 2 empty until they are read. A repeated number overwrites.
            if (static_cast<int>(lines.hints.size()) <= index) lines.hints.resize(static_cast<std::size_t>(index) + 1);
            lines.hints[static_cast<std::size_t>(index)] = value;
        } else if (kind == "talk" && !key.empty()) {
            // Lines of the same key add up in file order.
            lines.talks[key].push_back(value);
        } else if (kind == "buttons" && (key == "first" || key == "second" || key == "other")) {
            ButtonNames& names = lines.buttons[key == "first" ? 0 : key == "second" ? 1 : 2];
            // Buttons that the line leaves out keep their default names.
            std::istringstream parts(value);
            std::string part;
            while (std::getline(parts, part, ',')) {
                std::istringstream pair(part);
                std::string button, name;
                pair >> button >> name;
                if (button == "melee") names.melee = name;
                else if (button == "jump") names.jump = name;
                else if (button == "shoot") names.shoot = name;
                else fail(number, "no button '" + button + "'");
            }
        } else {
            fail(number, "'" + kind + "' is not known");
        }
    }
    return lines;
}

}  // namespace game
