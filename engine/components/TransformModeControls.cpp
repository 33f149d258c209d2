/*
 * Runs a slow-motion mode in which the player picks one object near the "Player" entity to drag or
 * scale. Key and mouse releases arrive through the event dispatcher after Initialize and enter or
 * leave the mode or make a pick; PickAt tests the object under the pointer, and SetTransformable
 * switches its components on or off. The pick is remembered by ID and looked up at each use.
 * Leaving the mode drops the pick, stops the sound and restores the normal time scale. DrawGuides
 * shows the pick and the reach.
 */
#include "engine/components/TransformModeControls.h"

#include <cmath>
#include <sstream>

#include "engine/components/Collision.h"
#include "engine/components/DragWithMouse.h"
#include "engine/components/Model.h"
#include "engine/components/ScaleWithKeyboard.h"
#include "engine/components/SoundEmitter.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/Log.h"
#include "engine/core/MouseButtonEvent.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
namespace
{
const std::string Key = "TransformModeControls";
}

TransformModeControls::TransformModeControls(Entity& owner, float slowMotionSpeed, float normalSpeed,
                                             float influenceRadius, int modeToggleKey,
                                             const std::string& transformModeSound)
    : Component(owner, 0), SlowMotionSpeed(slowMotionSpeed), NormalSpeed(normalSpeed),
      InfluenceRadius(influenceRadius), ModeToggleKey(modeToggleKey), TransformModeSound(transformModeSound)
{
}

TransformModeControls::~TransformModeControls()
{
    // A level can outlive the engine when a failure ended the run.
    if (!GlobalEngine)
        return;
    // The handlers bound in Initialize point at this object, so they must go whether or not the
    // mode is on.
    GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
    // Outside the mode this component has neither a sound playing nor the time slowed, so there is
    // nothing to undo.
    if (!InTransformMode)
        return;
    // The entity's sound emitter may be gone already: the sound is stopped
    // whatever the order the entity's components are deleted in.
    SoundEmitter::Stop(TransformModeSound);
    // Without this the slow motion would outlast the component that set it.
    GlobalEngine->GetFrameRateController().SetTimeScale(NormalSpeed);
}

void TransformModeControls::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild(Key);
    // Only the settings are stored, not whether the mode is on or what is picked.
    fields.WriteFloat("SlowMotionSpeed", SlowMotionSpeed);
    fields.WriteFloat("NormalSpeed", NormalSpeed);
    fields.WriteFloat("InfluenceRadius", InfluenceRadius);
    fields.WriteInt("ModeToggleKey", ModeToggleKey);
    fields.WriteString("TransformModeSound", TransformModeSound);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, Key);
}

void TransformModeControls::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild(Key);
    fields.ReadFloat("SlowMotionSpeed", SlowMotionSpeed);
    fields.ReadFloat("NormalSpeed", NormalSpeed);
    fields.ReadFloat("InfluenceRadius", InfluenceRadius);
    fields.ReadInt("ModeToggleKey", ModeToggleKey);
    fields.ReadString("TransformModeSound", TransformModeSound);
}

ComponentType TransformModeControls::GetType() const
{
    return ComponentTypes::TransformModeControls;
}

void TransformModeControls::Initialize()
{
    Modules::EventDispatcher& events = GlobalEngine->GetEventDispatcher();
    events.Attach("KeyUp", EventListener::Bind(this, &TransformModeControls::OnKeyUp));
    events.Attach("MouseButtonUp", EventListener::Bind(this, &TransformModeControls::OnMouseButtonUp));
}

void TransformModeControls::Update()
{
}

void TransformModeControls::OnKeyUp(const Event* event)
{
    // The cast is unchecked, so this handler may only be attached to events that are
    // KeyboardEvents. Acting on the release makes a key held down toggle once.
    if (static_cast<const KeyboardEvent*>(event)->Key == SpaceKey)
        ToggleTransformMode();
}

void TransformModeControls::OnMouseButtonUp(const Event* event)
{
    const auto* release = static_cast<const MouseButtonEvent*>(event);
    if (!InTransformMode)
    {
        // Only the release that ends a double click enters, and it picks too.
        if (release->Clicks != 2)
            return;
        EnterTransformMode();
    }
    // Within the mode a release of any click count picks. The mode stays on even when the pick
    // finds nothing.
    PickAt(release->Location);
}

void TransformModeControls::ToggleTransformMode()
{
    if (InTransformMode)
        ExitTransformMode();
    else
        EnterTransformMode();
}

void TransformModeControls::EnterTransformMode()
{
    InTransformMode = true;
    if (Parent->HasComponent(ComponentTypes::SoundEmitter))
        SoundEmitter::Play(TransformModeSound);
    // Set on every entry; ExitTransformMode and the destructor are the two places that undo it.
    GlobalEngine->GetFrameRateController().SetTimeScale(SlowMotionSpeed);
}

void TransformModeControls::ExitTransformMode()
{
    InTransformMode = false;
    // Otherwise the object would go on answering the mouse and keys after the mode has ended.
    if (HasSelection)
        DropPick();
    if (Parent->HasComponent(ComponentTypes::SoundEmitter))
        SoundEmitter::Stop(TransformModeSound);
    // Goes to the configured NormalSpeed, not to whatever scale was in force on entering.
    GlobalEngine->GetFrameRateController().SetTimeScale(NormalSpeed);
}

void TransformModeControls::PickAt(const Point& windowPosition)
{
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    const auto* renderer = LevelComponents::Renderer::OfCurrentState();
    const Entity* player = state ? state->GetEntityByName("Player", false) : nullptr;
    const auto* playerTransform = player ? player->GetComponent<Transform>() : nullptr;
    // Without a renderer the click has no world position, and without the player there is no
    // distance to measure; the current pick is then kept.
    if (!renderer || !playerTransform)
        return;

    Entity* picked = state->GetEntityCollidingAtPosition(renderer->ScreenToWorld(windowPosition), false);
    if (!picked)
    {
        Log::Line("No entity selected");
        // A click on empty space lets go of the object held so far, as do the two refusals below.
        DropPick();
        return;
    }
    // Either component is enough; an object with only one of them can be picked and answers just
    // to that one.
    if (!picked->HasComponent(ComponentTypes::DragWithMouse) && !picked->HasComponent(ComponentTypes::ScaleWithKeyboard))
    {
        Log::Line("Entity can't be transformed");
        DropPick();
        return;
    }
    // The point query only finds entities with a Transform.
    const Point& position = picked->GetComponent<Transform>()->Position;
    const float distanceSquared = Point::DistanceSquared(position, playerTransform->Position);
    // Comparing squares spares a root. An object 3 across and 4 up from the player gives 25, which
    // a radius of 5 still admits, as the edge counts as inside. The distance runs to the object's
    // position, not to the point clicked.
    if (distanceSquared > InfluenceRadius * InfluenceRadius)
    {
        std::ostringstream message;
        // The root is taken only here, to show a readable distance.
        message << "Selection distance " << std::sqrt(distanceSquared) << " greater than radius " << InfluenceRadius;
        Log::Line(message.str());
        DropPick();
        return;
    }

    // The picked object picked again stays on, its scaling sound unbroken.
    if (HasSelection && SelectedID == picked->GetID())
        return;
    // The old pick goes first: DropPick reads SelectedID, which is overwritten below, and the old
    // object would otherwise stay switched on.
    DropPick();
    HasSelection = true;
    // An ID rather than a pointer, since the object may be deleted while it is picked.
    SelectedID = picked->GetID();
    SetTransformable(SelectedID, true);
}

void TransformModeControls::DropPick()
{
    // With no pick this changes nothing, so callers need not test first.
    if (HasSelection)
        SetTransformable(SelectedID, false);
    HasSelection = false;
}

// Switches whatever the object has of dragging, scaling and the model's pick display, each being
// optional. An object no longer in the current state is passed over, so dropping a pick that was
// deleted does no harm.
void TransformModeControls::SetTransformable(EntityID id, bool on)
{
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    Entity* entity = state ? state->GetEntityByID(id, false) : nullptr;
    if (!entity)
        return;
    if (auto* drag = entity->GetComponent<DragWithMouse>())
        drag->SetActive(on);
    if (auto* scale = entity->GetComponent<ScaleWithKeyboard>())
        scale->SetActive(on);
    if (auto* model = entity->GetComponent<Model>())
        model->ShowPick(on);
}

void TransformModeControls::DrawGuides(LevelComponents::Renderer& renderer) const
{
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    if (!state)
        return;
    // Looked up at each draw, so a deleted pick simply loses its outline.
    const Entity* selected = HasSelection ? state->GetEntityByID(SelectedID, false) : nullptr;
    const auto* selectedTransform = selected ? selected->GetComponent<Transform>() : nullptr;
    const auto* selectedBox = selected ? selected->GetComponent<Collision>() : nullptr;
    if (selectedTransform && selectedBox)
    {
        renderer.SetDrawingColor(1.0f, 0.0f, 0.0f, 1.0f);
        // The box's size is multiplied by the Transform's scale, so the outline follows the object
        // as it is scaled: Width 2 at ScaleX 1.5 is drawn 3 wide.
        renderer.DrawRectangle(selectedTransform->Position, selectedBox->Width * selectedTransform->ScaleX,
                               selectedBox->Height * selectedTransform->ScaleY, 0.0f);
    }
    // The outline above depends on the pick alone; the circle below belongs to the mode.
    if (!InTransformMode)
        return;
    const Entity* player = state->GetEntityByName("Player", false);
    if (const auto* playerTransform = player ? player->GetComponent<Transform>() : nullptr)
    {
        renderer.SetDrawingColor(1.0f, 0.0f, 0.0f, 1.0f);
        renderer.SetLineWidth(2.0f);
        // The radius is the one PickAt tests against, so the circle shows how far an object's
        // position may lie from the player's.
        renderer.DrawCircle(playerTransform->Position, InfluenceRadius);
    }
}
}
