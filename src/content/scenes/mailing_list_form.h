#pragma once
// The mailing-list sign-up panel of the main menu: a line, an address field, a button, a
// warning shown when a sign-up fails and a thank-you once it worked. The menu scene places it.
#include "platform/core/math.h"

namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace game {

class MailingList;

MailingList& AddMailingListForm(platform::Engine& engine, platform::Object& parent, platform::Vec2 position,
                                platform::Vec2 anchor = {0.5f, 0.5f});

}  // namespace game
