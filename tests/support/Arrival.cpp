/*
 * Notes in Reached that the state started and requests Quit on update.
 */
#include "tests/support/Arrival.h"

#include "engine/modules/Engine.h"

namespace Testing
{
void Arrival::Initialize()
{
    Reached = true;
}

void Arrival::Update()
{
    VantorEngine::GlobalEngine->GetGameStateManager().SetAction(VantorEngine::Modules::Quit);
}
}
