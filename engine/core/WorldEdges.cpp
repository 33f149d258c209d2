#include "engine/core/WorldEdges.h"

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

// The box around every box that nothing moves: bodies, platforms and thrown
// things come and go. Inverted, Left above Right, when there is none.
Components::Collision::Box FixedBounds(State& level)
{
    constexpr float Far = std::numeric_limits<float>::infinity();
    Components::Collision::Box bounds{Far, -Far, Far, -Far};
    for (Entity* entity : level.GetEntities())
    {
        const auto* box = entity->GetComponent<Components::Collision>();
        if (!box || entity->HasComponent(ComponentTypes::Physics) || !entity->HasComponent(ComponentTypes::Transform))
            continue;
        // Mirrored boxes have their corners swapped.
        const Point a = box->GetBottomLeft();
        const Point b = box->GetTopRight();
        bounds.Left = std::min({bounds.Left, a.x, b.x});
        bounds.Right = std::max({bounds.Right, a.x, b.x});
        bounds.Bottom = std::min({bounds.Bottom, a.y, b.y});
        bounds.Top = std::max({bounds.Top, a.y, b.y});
    }
    return bounds;
}
}

void WorldEdges::Measure(State& level)
{
    const Entity* player = level.GetEntityByName(PlayerName, false);
    const float margin = ScreenHeight(level);
    const Components::Collision::Box bounds = FixedBounds(level);
    Edges = {bounds.Left - margin, bounds.Right + margin, bounds.Bottom - margin, bounds.Top + margin};
    // A level without boxes has no ground to fall from.
    Watching = player && bounds.Left <= bounds.Right;
    PlayerID = player ? player->GetID() : 0;
}

void WorldEdges::ReportIncompletePlayer(State& level, const std::string& file)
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

void WorldEdges::Check(State& level)
{
    if (!Watching)
        return;
    Entity* player = level.GetEntityByID(PlayerID, false);
    const auto* place = player ? player->GetComponent<Components::Transform>() : nullptr;
    if (!place || Inside(place->Position))
        return;
    Watching = false;
    const DamageEvent death(0.0f, true);
    if (!GlobalEngine->GetEventDispatcher().DispatchToParent(&death, player))
        Components::Health::RequestRestore();
}

bool WorldEdges::Inside(const Point& place) const
{
    // Not a number fails every comparison: it has left the world as surely
    // as a fall has, and so has an infinity on any side.
    return std::isfinite(place.x) && std::isfinite(place.y) && place.x >= Edges.Left && place.x <= Edges.Right &&
           place.y >= Edges.Bottom && place.y <= Edges.Top;
}
}
