#pragma once
// The squid: chases a swimming player through its flooded arena. Each hurt sends it fleeing
// in a trail of ink for 1 s; then it hides in its bubble and lays a brood of baby squids,
// three more with every cycle, before it chases again. It can be hurt only while chasing.
#include <string>
#include <vector>

#include "enemies/bosses/underwater_boss.h"

namespace game {

class BossSquid : public UnderwaterBoss {
public:
    enum class StageEnum { Wait = 0, Track = 1, Ink = 2, Bubble = 3, Lay = 4, Dead = 5 };

    static constexpr float FloorLimit = -11;
    static constexpr int InkEvery = 4;  // physics steps between ink clouds

    platform::Ref<platform::Object> Bubble;  // shown only while it lays
    std::string babyTemplate = "Enemies/BabySquid";
    std::string inkTemplate = "Weapons/Ink";

    BossSquid() : UnderwaterBoss(FloorLimit, true) {}

    void Start() override;
    void FixedUpdate() override;

    platform::Routine StopInking(float duration);
    platform::Routine Lay();
    platform::Routine LayEgg(float duration, bool isLast);
    platform::Routine NextStage();
    void Ink();
    void Track() { Swim(TrackSpeed); }
    void Evade() {
        Swim(-EvadeSpeed);
        Ink();
    }

    StageEnum Stage() const { return _stage; }
    int StageCount() const { return _stageCount; }
    // The babies laid so far that still live.
    std::vector<platform::Object*> Brood() const;

protected:
    void BeginTracking() override { _stage = StageEnum::Track; }

private:
    StageEnum _stage = StageEnum::Wait;
    int _stageCount = 1;
    int _inkTick = 0;
    bool _wasEvading = false;
    bool _wasLaying = false;
    std::vector<platform::Ref<platform::Object>> _brood;

    void ShowBubble(bool shown);
    void KillBrood();
};

}  // namespace game
