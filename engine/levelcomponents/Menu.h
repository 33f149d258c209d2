#pragma once

#include <vector>

#include "engine/core/LevelComponent.h"

namespace VantorEngine
{
class Event;
}

namespace VantorEngine::LevelComponents
{
// The pause trigger of a level: Escape runs the pause screen over it. Holds
// its "KeyDown" subscription for as long as it lives.
class Menu : public LevelComponent
{
public:
    Menu(State& owner, double value);
    ~Menu() override;

    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update(std::vector<Entity*>& entities) override;

    void OnKeyDown(const Event* event);

private:
    static constexpr int EscapeKey = 27;

    double Value;
};
}
