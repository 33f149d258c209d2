/*
 * Judges what a watcher sees, one report at a time. OnEntitiesSeen remembers the old mood, lets
 * Examine derive the new one from the report, then announces a change, harms the hated entity and
 * colours the cone. LikedSeen and HatedSeen carry the mood from one report to the next, and it
 * changes only when a report arrives, so calm returns with a report that no longer holds what was
 * seen.
 */
#include "engine/components/EnemyAI.h"

#include "engine/components/UsefulObject.h"
#include "engine/components/VisionCone.h"
#include "engine/core/DamageEvent.h"
#include "engine/core/EntitiesEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/EventListener.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/levelcomponents/Light.h"
#include "engine/modules/Engine.h"
#include "engine/modules/SoundManager.h"

namespace VantorEngine::Components
{
namespace
{
// An empty name goes on to the sound manager too, which reports it.
void PlaySound(const std::string& name)
{
    // Without a sound manager the watcher is silent and otherwise behaves the same.
    if (Modules::SoundManager* sound = GlobalEngine->GetSoundManager())
        sound->PlayEvent(name);
}
}

// The mask is 0 because the one component used on the owner, the VisionCone, is optional: ShowMood
// does nothing without it.
EnemyAI::EnemyAI(Entity& owner, bool active, const VantorEngine::Color& noDetectionColor,
                 const VantorEngine::Color& detectionColor, const VantorEngine::Color& happyColor,
                 float detectionDelay, const std::string& hatedEntityName, const std::string& likedEntityName,
                 const std::string& hatedSeenSound, const std::string& likedSeenSound)
    : Component(owner, 0), Active(active), NoDetectionColor(noDetectionColor), DetectionColor(detectionColor),
      HappyColor(happyColor), DetectionDelay(detectionDelay), HatedEntityName(hatedEntityName),
      LikedEntityName(likedEntityName), HatedSeenSound(hatedSeenSound), LikedSeenSound(likedSeenSound)
{
}

EnemyAI::~EnemyAI()
{
    // The subscription is bound to this object and must end with it. The check covers a component
    // destroyed after the engine.
    if (GlobalEngine)
        GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
}

// LikedSeen and HatedSeen are not saved, so a newly loaded watcher starts calm and announces what
// it sees afresh.
void EnemyAI::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("EnemyAI");
    fields.WriteULongLong("Type", GetType());
    fields.WriteBool("Active", Active);
    fields.WriteFloat("DetectionDelay", DetectionDelay);
    fields.WriteString("HatedEntityName", HatedEntityName);
    fields.WriteString("LikedEntityName", LikedEntityName);
    fields.WriteString("HatedSeenSound", HatedSeenSound);
    fields.WriteString("LikedSeenSound", LikedSeenSound);
    NoDetectionColor.SerializeUnder(fields, "NoDetectionColor");
    DetectionColor.SerializeUnder(fields, "DetectionColor");
    HappyColor.SerializeUnder(fields, "HappyColor");
    serializer.Append(fields, "EnemyAI");
}

void EnemyAI::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("EnemyAI");
    fields.ReadBool("Active", Active);
    fields.ReadFloat("DetectionDelay", DetectionDelay);
    fields.ReadString("HatedEntityName", HatedEntityName);
    fields.ReadString("LikedEntityName", LikedEntityName);
    fields.ReadString("HatedSeenSound", HatedSeenSound);
    fields.ReadString("LikedSeenSound", LikedSeenSound);
    NoDetectionColor.DeserializeUnder(fields, "NoDetectionColor");
    DetectionColor.DeserializeUnder(fields, "DetectionColor");
    HappyColor.DeserializeUnder(fields, "HappyColor");
}

ComponentType EnemyAI::GetType() const
{
    return ComponentTypes::EnemyAI;
}

void EnemyAI::Initialize()
{
    GlobalEngine->GetEventDispatcher().Attach("EntitiesSeen",
                                              EventListener::Bind(this, &EnemyAI::OnEntitiesSeen, Parent));
}

void EnemyAI::Update()
{
}

void EnemyAI::OnEntitiesSeen(const Event* event)
{
    const bool wasLiked = LikedSeen;
    const bool wasHated = HatedSeen;
    // Cleared before the call because Examine only ever sets it to true.
    LikedSeen = false;
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    // Without a current state the report counts as empty, which ends either mood.
    Entity* target = state ? Examine(*state, static_cast<const EntitiesEvent*>(event)->Entities) : nullptr;
    HatedSeen = target != nullptr;

    Announce(wasLiked, wasHated);
    if (target)
    {
        // Harm over time comes by the bounded step that motion takes: a
        // stalled frame hurts as a quarter second does, not as the whole stall.
        const DamageEvent harm(static_cast<float>(GlobalEngine->GetFrameRateController().GetMotionDt()), false);
        GlobalEngine->GetEventDispatcher().DispatchToParent(&harm, target);
    }
    ShowMood();
}

Entity* EnemyAI::Examine(State& state, const std::vector<EntityID>& report)
{
    // A state without a Light has no dark, and everything in it counts as lit.
    const auto* light = state.GetLevelComponent<LevelComponents::Light>(ComponentTypes::Light);
    Entity* target = nullptr;
    for (const EntityID id : report)
    {
        // The report holds IDs, and one that no longer leads to an entity is passed over.
        Entity* entity = state.GetEntityByID(id, false);
        if (!entity)
            continue;
        // What lies in the dark is not seen.
        const bool lit = !light || light->IsLit(entity);
        const auto* object = entity->GetComponent<UsefulObject>();
        if (object && object->Category == UsefulObjectCategories::Distraction)
        {
            // The order in the report does not matter for calm: for the hated entity followed by a
            // lit distraction, target is already set, but null is returned and no harm is done.
            if (lit)
            {
                // A distracted watcher forgets the hated entity.
                LikedSeen = true;
                return nullptr;
            }
            // A distraction in the dark is skipped whole, even if it bears the hated name.
            continue;
        }
        // The search goes on after a match, since a distraction further down the report still
        // overrules it.
        if (lit && entity->GetName() == HatedEntityName)
            target = entity;
    }
    return target;
}

// Compares the mood before and after the report, so an unchanged one sends nothing. When a
// distraction takes over from the hated entity, both flags change, but only the first branch runs:
// the liked sound and one "ObjectSeen".
void EnemyAI::Announce(bool wasLiked, bool wasHated)
{
    if (wasLiked != LikedSeen)
    {
        if (LikedSeen)
            PlaySound(LikedSeenSound);
        Tell(LikedSeen ? "ObjectSeen" : "ObjectNotSeen");
    }
    else if (wasHated != HatedSeen)
    {
        if (HatedSeen)
            PlaySound(HatedSeenSound);
        Tell(HatedSeen ? "ObjectSeen" : "ObjectNotSeen");
    }
}

// Goes to the watcher's own entity, where EnemyPace listens for both names to halt or resume its
// walk.
void EnemyAI::Tell(const char* name)
{
    const Event news(name);
    GlobalEngine->GetEventDispatcher().DispatchToParent(&news, Parent);
}

// Runs on every report, changed or not, so a colour set from elsewhere lasts until the next one.
void EnemyAI::ShowMood()
{
    auto* cone = Parent->GetComponent<VisionCone>();
    if (!cone)
        return;
    if (LikedSeen)
        cone->IndicatorColor = HappyColor;
    else if (HatedSeen)
        cone->IndicatorColor = DetectionColor;
    else
        cone->IndicatorColor = NoDetectionColor;
}
}
