#pragma once
// The state of the level being played, kept across the reload of its scene. The arrays are
// indexed by the save indexes the level builder hands out; their lengths are the limits of
// a level.
#include <array>
#include <string_view>

namespace platform {
class Log;
}

namespace game {

// A fixed-length row of saved flags. Writes outside the row are refused with a log line,
// reads outside it see false.
template <int N>
class SaveStateArray {
public:
    explicit constexpr SaveStateArray(std::string_view name) : _name(name) {}

    static constexpr int Length = N;
    constexpr int size() const { return N; }
    bool operator[](int index) const { return index >= 0 && index < N && _flags[index]; }
    // False (and a log line when a log is given) for an index outside 0..N-1.
    bool Set(int index, bool value, platform::Log* log = nullptr);
    void Clear() { _flags.fill(false); }
    const std::array<bool, N>& Flags() const { return _flags; }
    std::string_view Name() const { return _name; }

private:
    std::string_view _name;
    std::array<bool, N> _flags{};
};

class LevelVariables {
public:
    LevelVariables() = delete;

    inline static int switchCount = 0;
    inline static SaveStateArray<10> switchState{"switchState"};
    inline static bool partFound = false;
    inline static bool critterFound = false;
    inline static bool bossDefeated = false;
    inline static bool bonusVisited = false;
    inline static int blockCount = 0;
    inline static SaveStateArray<30> blockState{"blockState"};
    inline static int specialGemCount = 0;
    inline static SaveStateArray<3> specialGemState{"specialGemState"};
    inline static int stolenGems = 0;

    // All flags and entries false, counters and stolen gems 0 (every level build starts here).
    static void Reset();
};

extern template class SaveStateArray<10>;
extern template class SaveStateArray<30>;
extern template class SaveStateArray<3>;

}  // namespace game
