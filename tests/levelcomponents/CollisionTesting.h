/*
 * Builds small collision scenes in code and turns the events they raise into lines of text that a
 * test can compare. CollisionFixture holds the state, the collision pass and the log; its helpers
 * stack, with a platform built from a body and a body from a box. Recording an entity gives it a
 * CollisionRecorder, which attaches three handlers to the global engine's dispatcher and appends
 * to the fixture's log as events arrive. Entities have to be recorded before the pass runs, or
 * their earlier events go unlogged.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/components/Collision.h"
#include "engine/components/MovingPlatform.h"
#include "engine/components/Physics.h"
#include "engine/components/Transform.h"
#include "engine/core/CollisionEndedEvent.h"
#include "engine/core/CollisionEvent.h"
#include "engine/core/CollisionStartedEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/EventListener.h"
#include "engine/levelcomponents/Collision.h"
#include "engine/modules/EventDispatcher.h"
#include "tests/support/EmptyState.h"
#include "tests/support/EngineFixture.h"

namespace Testing
{
// Writes every collision event its entity receives into a shared log, as
// "<receiver> <event> <side>[/<other side>] <other>", e.g. "Body Started 2/3
// Floor" or "Body Ended Floor".
class CollisionRecorder : public VantorEngine::Component
{
public:
    // The global engine has to exist by now, as the handlers are attached to its dispatcher. The
    // log is kept by reference, so it has to outlive every event delivered here.
    CollisionRecorder(VantorEngine::Entity& owner, std::vector<std::string>& log) : Component(owner, 0), Log(log)
    {
        auto& dispatcher = VantorEngine::GlobalEngine->GetEventDispatcher();
        dispatcher.Attach("Collision", Bind(&CollisionRecorder::OnCollision));
        dispatcher.Attach("CollisionStarted", Bind(&CollisionRecorder::OnStarted));
        dispatcher.Attach("CollisionEnded", Bind(&CollisionRecorder::OnEnded));
    }
    // The attached listeners hold this object's address, so the dispatcher is told before the
    // object goes. That needs the global engine to be alive when the entity drops its components.
    ~CollisionRecorder() override { VantorEngine::GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this); }

    // A bit none of the test entities carries otherwise.
    VantorEngine::ComponentType GetType() const override { return VantorEngine::ComponentTypes::BackgroundMask; }
    void Update() override {}

private:
    VantorEngine::EventListener Bind(void (CollisionRecorder::*handler)(const VantorEngine::Event*))
    {
        return VantorEngine::EventListener::Bind(this, handler, Parent);
    }
    void OnCollision(const VantorEngine::Event* event)
    {
        // The cast is unchecked: it holds because the constructor attached this handler under
        // "Collision" and no other name.
        const auto* touch = static_cast<const VantorEngine::CollisionEvent*>(event);
        Write("Collision " + std::to_string(touch->Side) + " " + touch->Other->GetName());
    }
    void OnStarted(const VantorEngine::Event* event)
    {
        const auto* start = static_cast<const VantorEngine::CollisionStartedEvent*>(event);
        Write("Started " + std::to_string(start->Side) + "/" + std::to_string(start->OppositeSide) + " " +
              start->Other->GetName());
    }
    // The other entity may be gone: only its address is there to tell.
    void OnEnded(const VantorEngine::Event*) { Write("Ended"); }
    void Write(const std::string& what) { Log.push_back(Parent->GetName() + " " + what); }

    std::vector<std::string>& Log;
};

// A State of boxes and bodies built in code, its collision level component,
// and frames of a fixed time step.
class CollisionFixture : public EngineFixture
{
protected:
    // Pass is built from State, which works because State is declared before it.
    CollisionFixture() : Pass(State, 0.25f) { UseFrames(0.1); }

    // Sets the step and then runs one empty frame, so the controller has gone through a whole
    // frame of that length before a test updates anything. A test can call it again to change the
    // step.
    void UseFrames(double seconds)
    {
        auto& frames = Engine->GetFrameRateController();
        frames.UseFixedFrameTime(seconds);
        frames.StartFrame();
        frames.EndFrame();
    }

    // An entity with a Transform at (x, y) and a width by height box.
    VantorEngine::Entity* AddBox(const std::string& name, float x, float y, float width, float height,
                                 bool solid = true)
    {
        VantorEngine::Entity* entity = State.AddEntity(name);
        entity->AddComponent(std::make_unique<VantorEngine::Components::Transform>(*entity, x, y));
        entity->AddComponent(std::make_unique<VantorEngine::Components::Collision>(*entity, width, height, solid));
        return entity;
    }

    // A box that moves with a physics body.
    VantorEngine::Entity* AddBody(const std::string& name, float x, float y, float width, float height,
                                  const VantorEngine::Vector& velocity)
    {
        VantorEngine::Entity* entity = AddBox(name, x, y, width, height);
        entity->AddComponent(std::make_unique<VantorEngine::Components::Physics>(*entity, 1.0f, velocity));
        return entity;
    }

    VantorEngine::Entity* AddPlatform(const std::string& name, float x, float y, float width, float height,
                                      std::uint8_t direction = 0)
    {
        VantorEngine::Entity* entity = AddBody(name, x, y, width, height, VantorEngine::Vector());
        entity->AddComponent(std::make_unique<VantorEngine::Components::MovingPlatform>(*entity, 2.0f, 2.0f, 0.25f,
                                                                                         5.0f, 2.0f, direction));
        return entity;
    }

    // All recorders share Events, so the lines of two recorded entities interleave in the order of
    // delivery.
    void Record(VantorEngine::Entity* entity) { entity->AddComponent(new CollisionRecorder(*entity, Events)); }

    // Gives a reference into the live component, so a test can move the entity by assigning to it.
    // The entity must have a Transform, which AddBox gives it.
    static VantorEngine::Point& PositionOf(VantorEngine::Entity* entity)
    {
        return entity->GetComponent<VantorEngine::Components::Transform>()->Position;
    }
    // Meant for entities from AddBody or AddPlatform; a plain box has no Physics to refer to.
    static VantorEngine::Components::Physics& BodyOf(VantorEngine::Entity* entity)
    {
        return *entity->GetComponent<VantorEngine::Components::Physics>();
    }
    static VantorEngine::Components::Collision& BoxOf(VantorEngine::Entity* entity)
    {
        return *entity->GetComponent<VantorEngine::Components::Collision>();
    }

    EmptyState State;
    VantorEngine::LevelComponents::Collision Pass;
    std::vector<std::string> Events;
};
}
