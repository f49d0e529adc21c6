/*
 * On waking in world 1 or 5, draws one number that decides both whether a vine grows and which
 * one, and attaches it as a child.
 */
#include "level_objects/platforms/girder.h"

#include <array>

#include "game/run/global_variables.h"

namespace game {

using namespace platform;

void Girder::Awake() {
    const int world = GlobalVariables::WorldIndex;
    if (world != 1 && world != 5) return;
    static constexpr std::array<const char*, 3> Vines{"Environment/VineA", "Environment/VineB", "Environment/VineC"};
    const int r = GetEngine().GetRandom().Range(1, 9);
    // Of 1 to 9, only 1 to 3 grow a vine: 2 gives index 1, VineB.
    if (r > 3) return;
    const char* vine = Vines[static_cast<std::size_t>(r - 1)];
    if (!GetEngine().Instantiate(vine, GetTransform().Position(), 0, &GetObject()))
        GetLog().Info(std::string("Warning: ") + vine + " not found!");
}

}  // namespace game
