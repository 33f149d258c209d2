#include "engine/core/WorldFloor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/components/Camera.h"
#include "engine/components/Collision.h"
#include "engine/components/Health.h"
#include "engine/components/Transform.h"
#include "engine/core/DamageEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/State.h"
#include "engine/modules/Engine.h"

namespace VantorEngine
{
namespace
{
const std::string PlayerName = "Player";
// The visible height when the level has no camera to tell it.
constexpr float DefaultScreenHeight = 20.0f;

float ScreenHeight(State& level)
{
    for (Entity* entity : level.GetEntities())
        if (const auto* camera = entity->GetComponent<Components::Camera>())
            return std::fabs(camera->Size);
    return DefaultScreenHeight;
}

// The bottom of the lowest box that nothing moves: bodies, platforms and
// thrown things come and go.
float LowestFixedBottom(State& level)
{
    float lowest = std::numeric_limits<float>::infinity();
    for (Entity* entity : level.GetEntities())
    {
        const auto* box = entity->GetComponent<Components::Collision>();
        if (!box || entity->HasComponent(ComponentTypes::Physics) || !entity->HasComponent(ComponentTypes::Transform))
            continue;
        lowest = std::min({lowest, box->GetBottomLeft().y, box->GetTopLeft().y});
    }
    return lowest;
}
}

void WorldFloor::Measure(State& level)
{
    const Entity* player = level.GetEntityByName(PlayerName, false);
    Floor = LowestFixedBottom(level) - ScreenHeight(level);
    // A level without boxes has no ground to fall from.
    Watching = player && std::isfinite(Floor);
    PlayerID = player ? player->GetID() : 0;
}

void WorldFloor::ReportIncompletePlayer(State& level, const std::string& file)
{
    const Entity* player = level.GetEntityByName(PlayerName, false);
    if (!player)
        return;
    std::string missing;
    if (!player->HasComponent(ComponentTypes::Collision))
        missing = "Collision";
    if (!player->HasComponent(ComponentTypes::Physics))
        missing += missing.empty() ? "Physics" : " and no Physics";
    if (!missing.empty())
        Log::Line(file + ": the Player has no " + missing);
}

void WorldFloor::Check(State& level)
{
    if (!Watching)
        return;
    Entity* player = level.GetEntityByID(PlayerID, false);
    const auto* place = player ? player->GetComponent<Components::Transform>() : nullptr;
    // Not a number has left the world as surely as a fall has.
    if (!place || place->Position.y >= Floor)
        return;
    Watching = false;
    const DamageEvent death(0.0f, true);
    if (!GlobalEngine->GetEventDispatcher().DispatchToParent(&death, player))
        Components::Health::RequestRestore();
}
}
