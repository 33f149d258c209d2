/*
 * Alternates an owl between watching and blinking, turning its vision cone from one direction to
 * the other at each blink. When LookTime runs out, the cone is switched off and turned, and the
 * blink animation starts; when BlinkTime runs out, the cone comes back on and the model is
 * mirrored if the two directions face opposite sides. Both phases share PhaseTimer. The seen and
 * not-seen events set Seen, which holds the whole cycle still.
 */
#include "engine/components/OwlAI.h"

#include "engine/components/Model.h"
#include "engine/components/VisionCone.h"
#include "engine/core/Entity.h"
#include "engine/core/EventListener.h"
#include "engine/core/Serializer.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
OwlAI::OwlAI(Entity& owner, float blinkTime, float lookTime, const Vector& direction1, const Vector& direction2)
    : Component(owner, ComponentTypes::VisionCone), BlinkTime(blinkTime), LookTime(lookTime),
      Direction1(direction1), Direction2(direction2)
{
    // FlipOnBlink is derived from the two directions and not stored, so it is worked out here and
    // again after Deserialize has replaced them.
    UpdateFlipOnBlink();
}

OwlAI::~OwlAI()
{
    // The listeners bound in Initialize point at this object, so the dispatcher must hear of its
    // end. The engine may already be gone at shutdown.
    if (GlobalEngine)
        GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
}

void OwlAI::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("OwlAI");
    fields.WriteULongLong("Type", GetType());
    fields.WriteString("Animation", Animation);
    fields.WriteFloat("BlinkTime", BlinkTime);
    fields.WriteFloat("LookTime", LookTime);
    fields.WriteVec("Direction1", Direction1);
    fields.WriteVec("Direction2", Direction2);
    serializer.Append(fields, "OwlAI");
}

void OwlAI::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("OwlAI");
    fields.ReadString("Animation", Animation);
    fields.ReadFloat("BlinkTime", BlinkTime);
    fields.ReadFloat("LookTime", LookTime);
    fields.ReadVec("Direction1", Direction1);
    fields.ReadVec("Direction2", Direction2);
    UpdateFlipOnBlink();
    // Listed before its cone, the owl is refused once read; until then it
    // has no cone to turn.
    if (auto* cone = Parent->GetComponent<VisionCone>())
        cone->Direction = Direction1;
    // SetAnimation does not touch the playback flag, so it has to be on for the first blink to
    // play.
    if (auto* model = Parent->GetComponent<Model>())
        model->AnimationActive = true;
}

ComponentType OwlAI::GetType() const
{
    return ComponentTypes::OwlAI;
}

void OwlAI::Initialize()
{
    Modules::EventDispatcher& events = GlobalEngine->GetEventDispatcher();
    events.Attach("ObjectSeen", EventListener::Bind(this, &OwlAI::OnObjectSeen, Parent));
    events.Attach("ObjectNotSeen", EventListener::Bind(this, &OwlAI::OnObjectNotSeen, Parent));
}

void OwlAI::Update()
{
    // The timer stands still too: an owl that sees something 2 seconds into a LookTime of 3 still
    // has 1 second left once it loses sight of it.
    if (Seen)
        return;
    const float t = static_cast<float>(GlobalEngine->GetFrameRateController().GetDt());
    if (Phase == Blinking)
        UpdateBlinking(t);
    else if (Phase == Watching)
        UpdateWatching(t);
}

void OwlAI::UpdateWatching(float t)
{
    PhaseTimer += t;
    if (PhaseTimer < LookTime)
        return;

    if (auto* cone = Parent->GetComponent<VisionCone>())
    {
        // The turn is made as the cone goes dark, so it is never seen swinging; UpdateBlinking
        // shows it again already facing the new way.
        cone->Direction = NextIsDirection2 ? Direction2 : Direction1;
        cone->Active = false;
        cone->Visible = false;
    }
    if (auto* model = Parent->GetComponent<Model>())
        model->SetAnimation(Animation);
    Phase = Blinking;
    PhaseTimer = 0.0f;
    NextIsDirection2 = !NextIsDirection2;
}

void OwlAI::UpdateBlinking(float t)
{
    PhaseTimer += t;
    if (PhaseTimer < BlinkTime)
        return;

    Phase = Watching;
    PhaseTimer = 0.0f;
    auto* cone = Parent->GetComponent<VisionCone>();
    auto* model = Parent->GetComponent<Model>();
    if (cone)
    {
        cone->Active = true;
        cone->Visible = true;
    }
    if (model)
        model->SetAnimation("");
    // The cone's direction is never mirrored: it takes the stored one.
    if (!FlipOnBlink)
        return;
    // Each blink negates the offset, so two blinks restore it: 0.5 becomes -0.5, then 0.5 again.
    // The model's facing toggles in step with it.
    if (cone)
        cone->Offset.x = -cone->Offset.x;
    if (model)
        model->FlipY = !model->FlipY;
}

void OwlAI::OnObjectSeen(const Event*)
{
    Seen = true;
}

void OwlAI::OnObjectNotSeen(const Event*)
{
    Seen = false;
}

void OwlAI::UpdateFlipOnBlink()
{
    // True only for strictly opposite horizontal signs: x of -1 and 1 flips, while 0 and 1 does
    // not.
    FlipOnBlink = (Direction1.x < 0.0f && Direction2.x > 0.0f) || (Direction1.x > 0.0f && Direction2.x < 0.0f);
}
}
