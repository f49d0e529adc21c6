/*
 * Formats a controller's collision flags as one line of text and clears them for a new physics
 * step; IsCollidingBelow survives the clearing, so IsGrounded still answers from the step before.
 */
#include "player/controller/brisk_controller_state.h"

#include <cstdio>

namespace game {

std::string BriskControllerState::ToString() const {
    char text[128];
    std::snprintf(text, sizeof text, "right %d left %d above %d below %d slope %.1f", IsCollidingRight,
                  IsCollidingLeft, IsCollidingAbove, IsCollidingBelow, SlopeAngle);
    return text;
}

void BriskControllerState::Reset() {
    IsCollidingRight = false;
    IsCollidingLeft = false;
    IsCollidingAbove = false;
    SlopeAngleOK = false;
    JustGotGrounded = false;
    SlopeAngle = 0;
    IsFalling = true;
}

}  // namespace game
