/*
 * Walks a watcher to and fro along one axis with a pause at each end, and halts it while its
 * entity reports something in sight. Update first decides from Seen and two timers whether to act
 * at all, then runs CurrentAction. Walk and Pause each move NextAction into CurrentAction when
 * they finish and queue what follows, and this pair of fields is the whole patrol plan. The two
 * event handlers only switch Seen, the timers and the animation.
 */
#include "engine/components/EnemyPace.h"

#include "engine/components/Model.h"
#include "engine/components/Transform.h"
#include "engine/components/VisionCone.h"
#include "engine/core/Entity.h"
#include "engine/core/EventListener.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/math/LegStep.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
// PauseTimer is the length of a pause, not a counter; ptimer is what counts up to it.
EnemyPace::EnemyPace(Entity& owner, float paceSpeed, float maxPaceDistance, float pauseTime, int direction)
    : Component(owner, 0), PaceSpeed(paceSpeed), MaxPaceDistance(maxPaceDistance), PauseTimer(pauseTime),
      Direction(direction)
{
}

EnemyPace::~EnemyPace()
{
    // The event bindings point at this object and must not outlast it; the engine may be gone
    // first.
    if (GlobalEngine)
        GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
}

// The leg walked so far, the timers and both actions are saved, so a patrol goes on from the
// middle of a leg or a pause. Seen and UnseenTimer are left out.
void EnemyPace::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("EnemyPace");
    fields.WriteULongLong("Type", GetType());
    fields.WriteString("Animation", Animation);
    fields.WriteFloat("MaxPaceDistance", MaxPaceDistance);
    fields.WriteFloat("PaceSpeed", PaceSpeed);
    fields.WriteFloat("PauseTimer", PauseTimer);
    fields.WriteFloat("ResumeTime", ResumeTime);
    fields.WriteFloat("Moved", Moved);
    fields.WriteFloat("dtimer", dtimer);
    fields.WriteFloat("ptimer", ptimer);
    fields.WriteInt("Direction", Direction);
    fields.WriteInt("CurrentAction", CurrentAction);
    fields.WriteInt("NextAction", NextAction);
    serializer.Append(fields, "EnemyPace");
}

void EnemyPace::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("EnemyPace");
    fields.ReadString("Animation", Animation);
    fields.ReadFloat("MaxPaceDistance", MaxPaceDistance);
    fields.ReadFloat("PaceSpeed", PaceSpeed);
    fields.ReadFloat("PauseTimer", PauseTimer);
    fields.ReadFloat("ResumeTime", ResumeTime);
    fields.ReadFloat("Moved", Moved);
    fields.ReadFloat("dtimer", dtimer);
    fields.ReadFloat("ptimer", ptimer);
    fields.ReadInt("Direction", Direction);
    fields.ReadInt("CurrentAction", CurrentAction);
    fields.ReadInt("NextAction", NextAction);
}

ComponentType EnemyPace::GetType() const
{
    return ComponentTypes::EnemyPace;
}

void EnemyPace::Initialize()
{
    Modules::EventDispatcher& events = GlobalEngine->GetEventDispatcher();
    // EnemyAI sends both names to its own entity, so a watcher reacts only to its own sightings.
    events.Attach("ObjectSeen", EventListener::Bind(this, &EnemyPace::OnObjectSeen, Parent));
    events.Attach("ObjectNotSeen", EventListener::Bind(this, &EnemyPace::OnObjectNotSeen, Parent));
}

void EnemyPace::Update()
{
    // The watch and the pauses keep real time; the walk steps as bodies do,
    // so a stalled frame moves the watcher no further than a bounded step.
    const Modules::FrameRateController& frames = GlobalEngine->GetFrameRateController();
    const float t = static_cast<float>(frames.GetDt());
    const float walk = static_cast<float>(frames.GetMotionDt());
    bool acting = false;
    if (Seen)
    {
        // The patrol goes on for ReactionTime seconds after a sighting and then stands still for
        // as long as Seen holds.
        dtimer += t;
        acting = dtimer <= ReactionTime;
    }
    else
    {
        // The wait before resuming: with a ResumeTime of 2 the patrol acts again once more than 2
        // seconds have passed out of sight.
        UnseenTimer += t;
        acting = UnseenTimer > ResumeTime;
    }
    if (!acting)
        return;

    switch (CurrentAction)
    {
    case Backward:
        MoveBackward(walk);
        break;
    case Forward:
        MoveForward(walk);
        break;
    case Pausing:
        Pause(t);
        break;
    // An unknown action, as a saved level could hold, leaves the watcher standing.
    default:
        break;
    }
}

void EnemyPace::MoveBackward(float t)
{
    // Forward is not the next action but the one after the coming pause.
    Walk(t, -1.0f, Forward);
}

void EnemyPace::MoveForward(float t)
{
    Walk(t, 1.0f, Backward);
}

void EnemyPace::Walk(float t, float sign, int after)
{
    auto* transform = Parent->GetComponent<Transform>();
    if (!transform)
        return;
    // Moved carries the progress of the leg between frames, and MaxPaceDistance is its length. The
    // step is an amount without direction; sign supplies that, and a Direction of 0 walks along x,
    // any other value along y.
    const LegStep step = LegStep::Take(Moved, t * PaceSpeed, MaxPaceDistance);
    (Direction == 0 ? transform->Position.x : transform->Position.y) += sign * step.Distance;
    if (!step.Ends)
        return;

    // Starting with Forward and Pausing queued, the end of the leg gives Pausing with Backward
    // queued; the end of the pause gives Backward with Pausing queued, and so on. The order
    // matters: NextAction has to be read before it is overwritten.
    CurrentAction = NextAction;
    NextAction = after;
    if (auto* model = Parent->GetComponent<Model>())
        model->SetAnimation("");
}

void EnemyPace::Pause(float t)
{
    ptimer += t;
    if (ptimer < PauseTimer)
        return;

    // The pause is over in this call, but the new leg starts with the next Update. Time beyond
    // PauseTimer is dropped, not added to the walk.
    CurrentAction = NextAction;
    NextAction = Pausing;
    ptimer = 0.0f;
    // The watcher turns round left and right, whatever its path's axis.
    if (auto* model = Parent->GetComponent<Model>())
    {
        model->FlipY = !model->FlipY;
        model->SetAnimation(Animation);
    }
    if (auto* cone = Parent->GetComponent<VisionCone>())
    {
        // Both are mirrored so that the cone looks and sits on the side the model now faces:
        // direction (1, 0) with offset 0.5 becomes (-1, 0) with -0.5.
        cone->Direction.x = -cone->Direction.x;
        cone->Offset.x = -cone->Offset.x;
    }
}

void EnemyPace::RunAction(float t)
{
    if (ptimer < ReactionTime)
    {
        if (NextAction == Backward)
            MoveBackward(t);
        else if (NextAction == Forward)
            MoveForward(t);
    }
    ptimer += t;
}

void EnemyPace::OnObjectSeen(const Event*)
{
    Log::Line("player seen");
    // The animation stops at once, while Update still allows the walk its ReactionTime. dtimer is
    // not reset here, so a second "ObjectSeen" without a loss of sight between does not extend
    // that time.
    if (auto* model = Parent->GetComponent<Model>())
        model->AnimationActive = false;
    Seen = true;
}

void EnemyPace::OnObjectNotSeen(const Event*)
{
    Log::Line("player not seen");
    if (auto* model = Parent->GetComponent<Model>())
        model->AnimationActive = true;
    Seen = false;
    // Gives the next sighting its full ReactionTime and starts the wait for ResumeTime from zero.
    dtimer = 0.0f;
    UnseenTimer = 0.0f;
}
}
