/*
 * Asks the global engine's state manager for Target on every update; the other lifecycle steps
 * stay empty.
 */
#include "tests/support/Doorway.h"

#include <utility>

#include "engine/modules/Engine.h"

namespace Testing
{
Doorway::Doorway(std::string name, std::string target) : EmptyState(std::move(name)), Target(std::move(target))
{
}

void Doorway::Update()
{
    VantorEngine::GlobalEngine->GetGameStateManager().SetState(Target);
}
}
