#pragma once
// The common boss protocol (placeholder until the bosses land): what the gems thrown to a
// boss look for when they reach it.
#include "platform/core/engine.h"

namespace game {

class Boss : public platform::Component {};

}  // namespace game
