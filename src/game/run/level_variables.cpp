/*
 * Holds the guarded write into the rows of flags and the reset of the level's static state; an
 * index out of range is refused before it touches the array.
 */
#include "game/run/level_variables.h"

#include <string>

#include "platform/core/log.h"

namespace game {

template <int N>
bool SaveStateArray<N>::Set(int index, bool value, platform::Log* log) {
    if (index < 0 || index >= N) {
        if (log)
            log->Info("LevelVariables." + std::string(_name) + ": save index " + std::to_string(index) +
                      " is outside 0.." + std::to_string(N - 1) + ", not written");
        return false;
    }
    _flags[index] = value;
    return true;
}

// The body of Set is visible only in this file, so a row of another length needs its own line here
// and in the header.
template class SaveStateArray<10>;
template class SaveStateArray<30>;
template class SaveStateArray<3>;

void LevelVariables::Reset() {
    switchCount = 0;
    switchState.Clear();
    partFound = false;
    critterFound = false;
    bossDefeated = false;
    bonusVisited = false;
    blockCount = 0;
    blockState.Clear();
    specialGemCount = 0;
    specialGemState.Clear();
    stolenGems = 0;
}

}  // namespace game
