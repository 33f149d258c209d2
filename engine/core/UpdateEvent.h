#pragma once

#include "engine/core/Event.h"

namespace VantorEngine
{
// "UpdateEvent": the frame time in seconds.
class UpdateEvent : public Event
{
public:
    explicit UpdateEvent(double dt);

    double Dt;
};
}
