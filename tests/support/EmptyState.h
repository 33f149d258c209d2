#pragma once

#include <string>

#include "engine/core/State.h"

namespace Testing
{
// A State whose lifecycle does nothing, so tests drive the State base alone.
class EmptyState : public VantorEngine::State
{
public:
    explicit EmptyState(std::string name = "Screen");

    void Load() override;
    void Initialize() override;
    void Update() override;
    void Deinitialize() override;
    void Unload() override;
};
}
