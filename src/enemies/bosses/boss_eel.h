#pragma once
// The eel: chases a swimming player through its flooded arena. Each hurt makes it stop and
// discharge eight electric balls in a star; after each discharge it shows its next look,
// swims faster and hits harder. It can be hurt only while chasing.
#include <string>
#include <vector>

#include "enemies/bosses/underwater_boss.h"

namespace game {

class GiveDamageToPlayer;

class BossEel : public UnderwaterBoss {
public:
    enum class StageEnum { Wait = 0, Track = 1, Zap = 2, Dead = 3 };

    static constexpr float FloorLimit = -11.5f;
    static constexpr int BallCount = 8;
    struct Ball {
        platform::Vec2 direction;
        platform::Vec2 offset;
    };
    // The star of a discharge, ball by ball.
    static constexpr Ball Star[BallCount] = {{{0, 1}, {0, 2}},  {{0, -1}, {0, -2}}, {{1, 0}, {2, 0}},
                                             {{-1, 0}, {-2, 0}}, {{1, 1}, {}},       {{1, -1}, {}},
                                             {{-1, 1}, {}},      {{-1, -1}, {}}};

    std::string zapTemplate = "Weapons/ElectroBall";

    BossEel() : UnderwaterBoss(FloorLimit, false) {}

    void Start() override;
    void FixedUpdate() override;

    platform::Routine Zap();
    platform::Routine NextStage();
    void Track() { Swim(TrackSpeed); }
    void Evade() { Swim(-EvadeSpeed); }

    StageEnum Stage() const { return _stage; }
    int StageCount() const { return _stageCount; }
    // The animator layer that shows a stage: the stage itself, or the last layer there is.
    int LayerFor(int stage) const;
    // The balls of its discharges still flying.
    std::vector<platform::Object*> Balls() const;

protected:
    void BeginTracking() override { _stage = StageEnum::Track; }

private:
    StageEnum _stage = StageEnum::Wait;
    int _stageCount = 0;
    bool _wasZapping = false;
    platform::Ref<GiveDamageToPlayer> _damage;
    std::vector<platform::Ref<platform::Object>> _balls;

    void ShowStage();
};

}  // namespace game
