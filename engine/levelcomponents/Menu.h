#pragma once

#include <vector>

#include "engine/core/LevelComponent.h"
#include "engine/core/Timer.h"

namespace VantorEngine
{
class Event;
}

namespace VantorEngine::LevelComponents
{
// The pause trigger of a level: Escape runs the pause screen over it. A level
// pauses only when its file lists this component. Holds its "KeyDown"
// subscription for as long as it lives; being made before the pause screen
// subscribes, it hears Escape first there too, which is what lets the pause
// screen's own Escape resume the level.
class Menu : public LevelComponent
{
public:
    // The level-component factory passes 0.2 as value, which is only kept.
    Menu(State& owner, double value);
    ~Menu() override;

    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // {"Type": 16384, "Menu": {"Type": 16384}}; nothing is read back.
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Prints "Menu Update".
    void Update(std::vector<Entity*>& entities) override;

    // Escape (key code 27) asks for the pause screen; other keys do nothing.
    void OnKeyDown(const Event* event);

private:
    static constexpr int EscapeKey = 27;

    double Value;
    // Runs from construction; like the value, only kept.
    Timer PauseTimer;
};
}
