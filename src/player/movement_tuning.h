#pragma once
// The player's movement and damage constants in one table, beside its parameter records.

namespace game {

struct MovementTuning {
    float MoveThreshold = 0.65f;       // a stick push of this size or less neither moves nor turns
    float LookThreshold = 0.75f;       // vertical push that looks up or down on the ground
    float JumpBufferTime = 0.05f;      // a jump pressed this long before landing starts on landing
    float JumpForceFactor = 2;         // k in sqrt(k x JumpHeight x |gravity|)
    float HoverForceFactor = 0.5f;     // k of player two's hover jump while gems remain
    float SpinJumpDuration = 0.4f;     // the spin of the double jump, cut short when falling
    float MeleeMoveFactor = 1.5f;      // horizontal moves count this much during the charge
    float MeleeDashUpForce = 15;       // x the vertical move, up
    float MeleeDashDownForce = 25;     // x the vertical move, down
    float SwimStrokeForce = 5;         // a jump in water; also x the vertical move
    float SwimRiseThreshold = 0.125f;  // an upward swim move above this holds the height
    float DustHeight = 1;              // the landing dust appears this far above the feet
    float DustLifetime = 0.5f;
    float PowerupPoseDuration = 0.583f;
    float DrainPoseDuration = 0.25f;
    float DrainSpeechSeconds = 3;
    float FreezeRadius = 400;          // enemies within it freeze and thaw with the player
    int MeleeDamage = 20;
    int PlayerTwoMaxHealth = 5;
    // Melee drain per physics step by the gem fraction held: above High, above Low, else.
    float MeleeDrainHigh = 0.25f;
    float MeleeDrainLow = 0.1f;
    int MeleeDrainAboveHigh = 3;
    int MeleeDrainAboveLow = 2;
    int MeleeDrainBelowLow = 1;
    float ExitWaterDamageRate = -0.1f;  // partial damage fades away after leaving water
    float LadderGrabBelowTop = 0.5f;    // feet at least this far under a ladder's top can take hold

    // Hits and death.
    float HurtTime = 0.5f;          // passing through enemies and hazards after a hit
    float InvulnerableTime = 1;     // no further damage after a hit survived
    int HitGemCost = 50;
    int HitMiniGems = 5;            // thrown out when gems remain after the cost
    float PlayerOneMagicDelay = 0.467f;
    float PlayerOneHideDelay = 0.6f;
    float PlayerOneKillDelay = 1.667f;  // the death's fall, then the level manager restarts
    float PlayerTwoMagicDelay = 0.01f;
    float PlayerTwoHideDelay = 0.015f;
    float PlayerTwoRemoveDelay = 0.5f;
    float DeathCleanupDelay = 0.458f;   // after Kill: animator and sprite off, records reset
};

}  // namespace game
