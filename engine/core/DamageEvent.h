#pragma once

#include "engine/core/Event.h"

namespace VantorEngine
{
// "DamageEvent": health to take away, or Kill to end the entity outright.
class DamageEvent : public Event
{
public:
    DamageEvent(float damage, bool kill);

    float Damage;
    bool Kill;
};
}
