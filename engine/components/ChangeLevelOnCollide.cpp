/*
 * Runs a level exit in two stages. The collision listener attached in Initialize only marks the
 * exit as triggered and changes the time scale; Update then counts real time frame by frame,
 * darkens the overlay and at last asks the game state manager for the next State. Triggered and
 * FadeElapsed carry the progress between the two and are not serialized.
 */
#include "engine/components/ChangeLevelOnCollide.h"

#include "engine/core/CollisionStartedEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/EventListener.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
ChangeLevelOnCollide::ChangeLevelOnCollide(Entity& owner, bool active, const std::string& levelName,
                                           const std::string& triggerObjectName, const std::string& triggerSoundName,
                                           float onSwitchTimeScale, float fadeOutTime)
    : Component(owner, ComponentTypes::Transform | ComponentTypes::Collision), Active(active), LevelName(levelName),
      TriggerObjectName(triggerObjectName), TriggerSoundName(triggerSoundName), OnSwitchTimeScale(onSwitchTimeScale),
      FadeOutTime(fadeOutTime)
{
}

ChangeLevelOnCollide::~ChangeLevelOnCollide()
{
    // An entity can outlive the engine when a failure ended the run. A
    // delivery under way must not reach this listener any more either.
    if (GlobalEngine)
        GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
}

void ChangeLevelOnCollide::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("ChangeLevelOnCollide");
    fields.WriteULongLong("Type", GetType());
    fields.WriteBool("Active", Active);
    fields.WriteString("LevelName", LevelName);
    fields.WriteString("TriggerObjectName", TriggerObjectName);
    fields.WriteString("TriggerSoundName", TriggerSoundName);
    fields.WriteFloat("OnSwitchTimeScale", OnSwitchTimeScale);
    fields.WriteFloat("FadeOutTime", FadeOutTime);
    serializer.Append(fields, "ChangeLevelOnCollide");
}

void ChangeLevelOnCollide::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("ChangeLevelOnCollide");
    fields.ReadBool("Active", Active);
    fields.ReadString("LevelName", LevelName);
    fields.ReadString("TriggerObjectName", TriggerObjectName);
    fields.ReadString("TriggerSoundName", TriggerSoundName);
    fields.ReadFloat("OnSwitchTimeScale", OnSwitchTimeScale);
    fields.ReadFloat("FadeOutTime", FadeOutTime);
}

ComponentType ChangeLevelOnCollide::GetType() const
{
    return ComponentTypes::ChangeLevelOnCollide;
}

void ChangeLevelOnCollide::Initialize()
{
    // The dispatcher holds a listener bound to this object, which is why the destructor has to
    // report the receiver as destroyed.
    GlobalEngine->GetEventDispatcher().Attach(
        "CollisionStarted", EventListener::Bind(this, &ChangeLevelOnCollide::OnCollisionStarted, Parent));
}

void ChangeLevelOnCollide::Update()
{
    // A trigger that arrives while Active is false is remembered, so the fade starts from 0 once
    // Active turns true.
    if (!Active || !Triggered)
        return;
    // Scaled time would not do: the default OnSwitchTimeScale of 0 stops the game's clock, and the
    // fade would never end.
    FadeElapsed += static_cast<float>(GlobalEngine->GetFrameRateController().GetUnscaledDt());
    // Testing for the end first also keeps a FadeOutTime of 0 away from the division in
    // DarkenScreen.
    if (FadeElapsed >= FadeOutTime)
        GlobalEngine->GetGameStateManager().SetState(LevelName);
    else
        DarkenScreen();
}

void ChangeLevelOnCollide::OnCollisionStarted(const Event* event)
{
    Log::Line("COLLISION STARTED ON CHANGE LEVEL");
    const Entity* other = static_cast<const CollisionStartedEvent*>(event)->Other;
    // LeadsNowhere comes last because it logs: other entities brushing the exit are turned away by
    // name before it can print a line.
    if (!other || other->GetName() != TriggerObjectName || LeadsNowhere())
        return;
    // FadeElapsed is left alone, so touching the exit again during the fade does not start it
    // over.
    Triggered = true;
    GlobalEngine->GetFrameRateController().SetTimeScale(OnSwitchTimeScale);
}

bool ChangeLevelOnCollide::LeadsNowhere() const
{
    const Modules::GameStateManager& manager = GlobalEngine->GetGameStateManager();
    if (manager.HasState(LevelName))
        return false;
    Log::Line(manager.WithCurrentSource("the exit " + Parent->GetName() + " leads to " + LevelName +
                                        ", a level the game does not have"));
    return true;
}

void ChangeLevelOnCollide::DarkenScreen() const
{
    // The share of the fade that has passed, from 0 to just under 1: 1.5 seconds into a fade of 3
    // gives 0.5. Without a renderer nothing darkens, but Update still counts and switches on time.
    if (auto* renderer = LevelComponents::Renderer::OfCurrentState())
        renderer->SetOverlayColor(0.0f, 0.0f, 0.0f, FadeElapsed / FadeOutTime);
}
}
