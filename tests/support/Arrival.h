#pragma once

#include <string>

#include "tests/support/EmptyState.h"

namespace Testing
{
// Stands for the State a run should reach: arriving there ends the run.
class Arrival : public EmptyState
{
public:
    using EmptyState::EmptyState;

    void Initialize() override;
    // Asks the game to quit.
    void Update() override;

    bool Reached = false;
};
}
