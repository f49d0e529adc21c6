/*
 * Hands one engine to each registration routine of the content in turn: the three art sets first,
 * then the scenes, then the object templates group by group. Nothing is kept or returned here, and
 * no result is checked. A new template group needs both its header in the list below and its own
 * call in RegisterContent, because nothing here discovers groups by itself.
 */
#include "content/content.h"

#include "content/art/authored_art.h"
#include "content/art/hud_art.h"
#include "content/art/placeholder_art.h"
#include "content/scenes/scenes.h"
#include "content/templates/boss_templates.h"
#include "content/templates/crawler_beetle_templates.h"
#include "content/templates/crawler_templates.h"
#include "content/templates/creature_templates.h"
#include "content/templates/drill_drone_templates.h"
#include "content/templates/enemy_templates.h"
#include "content/templates/hint_templates.h"
#include "content/templates/level_templates.h"
#include "content/templates/machine_templates.h"
#include "content/templates/pickup_templates.h"
#include "content/templates/platform_templates.h"
#include "content/templates/player_templates.h"
#include "content/templates/scenery_templates.h"
#include "content/templates/spinner_wheel_templates.h"
#include "content/templates/squid_eel_templates.h"
#include "content/templates/trap_templates.h"
#include "content/templates/upgrade_templates.h"
#include "content/templates/volume_templates.h"
#include "platform/core/engine.h"

namespace game {

// The placeholder sheets go in before the authored and HUD art, so they are already registered
// when those two run. There is no guard against a second call: running this twice on one engine
// repeats each registration.
void RegisterContent(platform::Engine& engine) {
    RegisterPlaceholderArt(engine);
    RegisterAuthoredArt(engine);
    RegisterHudArt(engine);
    RegisterScenes(engine);
    RegisterPlayerTemplates(engine);
    RegisterLevelTemplates(engine);
    RegisterMachineTemplates(engine);
    RegisterPickupTemplates(engine);
    RegisterUpgradeTemplates(engine);
    RegisterPlatformTemplates(engine);
    RegisterVolumeTemplates(engine);
    RegisterBossTemplates(engine);
    RegisterSquidEelTemplates(engine);
    RegisterDrillDroneTemplates(engine);
    RegisterSceneryTemplates(engine);
    RegisterTrapTemplates(engine);
    RegisterEnemyTemplates(engine);
    RegisterCrawlerBeetleTemplates(engine);
    RegisterCrawlerTemplates(engine);
    RegisterCreatureTemplates(engine);
    RegisterSpinnerWheelTemplates(engine);
    RegisterHintTemplates(engine);
}

}  // namespace game
