/*
 * Asks the game state manager for a pause when Escape goes down. The constructor attaches
 * OnKeyDown to the engine's dispatcher and the destructor withdraws it, so key events, not Update,
 * drive the pausing.
 */
#include "engine/levelcomponents/Menu.h"

#include "engine/core/EventListener.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/modules/Engine.h"
#include "engine/modules/EventDispatcher.h"

namespace VantorEngine::LevelComponents
{
namespace
{
constexpr ComponentType MenuType = 0x4000;
}

Menu::Menu(State& owner, double value)
    : LevelComponent(owner, 0),
      Value(value),
      PauseTimer("Pause Timer")
{
    // GlobalEngine must already exist here; the destructor is the one place that copes without it.
    GlobalEngine->GetEventDispatcher().Attach("KeyDown", EventListener::Bind(this, &Menu::OnKeyDown));
}

Menu::~Menu()
{
    // A level can outlive the engine when a failure ended the run. A delivery
    // under way must not reach this listener any more either.
    if (GlobalEngine)
        GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
}

void Menu::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", MenuType);
    Serializer fields = serializer.GetChild("Menu");
    fields.WriteULongLong("Type", MenuType);
    serializer.Append(fields, "Menu");
}

void Menu::Deserialize(Serializer&)
{
}

ComponentType Menu::GetType() const
{
    return MenuType;
}

void Menu::Update(std::vector<Entity*>&)
{
    Log::Line("Menu Update");
}

void Menu::OnKeyDown(const Event* event)
{
    // The cast is unchecked: whatever is dispatched under "KeyDown" must be a KeyboardEvent.
    if (static_cast<const KeyboardEvent*>(event)->Key == EscapeKey)
        GlobalEngine->GetGameStateManager().SetAction(Modules::Pause);
}
}
