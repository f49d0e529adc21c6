#pragma once
// The words the game says, read from a text file ("Chat/world1"): the chat bar's hint lines,
// the talk-zone lines of each critter and the button names per device kind.
//
//   hint 3 = Shoot with { input } { inputType }!
//   talk critter_1 = Thank you for getting me out!
//   buttons other = melee B, jump A, shoot X      (first, second or other)
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct ButtonNames {
    std::string melee, jump, shoot;
};

struct ChatLines {
    std::vector<std::string> hints;
    std::map<std::string, std::vector<std::string>, std::less<>> talks;
    // First console kind, second console kind, every other.
    std::array<ButtonNames, 3> buttons = {ButtonNames{"A", "B", "Y"}, ButtonNames{"circle", "X", "square"},
                                          ButtonNames{"B", "A", "X"}};

    // Unreadable lines are skipped and named in errors.
    static ChatLines Parse(std::string_view text, std::string* errors = nullptr);
};

}  // namespace game
