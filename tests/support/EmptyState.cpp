/*
 * Gives each lifecycle step an empty body, so the name is all it hands to the base.
 */
#include "tests/support/EmptyState.h"

#include <utility>

namespace Testing
{
EmptyState::EmptyState(std::string name) : State(std::move(name))
{
}

void EmptyState::Load()
{
}

void EmptyState::Initialize()
{
}

void EmptyState::Update()
{
}

void EmptyState::Deinitialize()
{
}

void EmptyState::Unload()
{
}
}
