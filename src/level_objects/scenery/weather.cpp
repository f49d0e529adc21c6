/*
 * Keeps a reference to the tiled renderer on its own object.
 */
#include "level_objects/scenery/weather.h"

namespace game {

void Weather::Awake() { _renderer = GetComponent<TiledSpriteRenderer>(); }

}  // namespace game
