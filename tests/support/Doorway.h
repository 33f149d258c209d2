#pragma once

#include <string>

#include "tests/support/EmptyState.h"

namespace Testing
{
// A screen that sends the game straight on to the State named Target in its
// first frame, so a test can leave a screen and come back to it.
class Doorway : public EmptyState
{
public:
    Doorway(std::string name, std::string target);

    void Update() override;

    std::string Target;
};
}
