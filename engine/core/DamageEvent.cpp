/*
 * Carries both values unchecked; a negative damage is kept as given.
 */
#include "engine/core/DamageEvent.h"

namespace VantorEngine
{
DamageEvent::DamageEvent(float damage, bool kill)
    : Event("DamageEvent")
    , Damage(damage)
    , Kill(kill)
{
}
}
