/*
 * Checks how the gravity level component moves bodies in one frame, and how it reads its gravity
 * from a level element. A test fixes the frame time, builds a body from a transform, a physics
 * component and perhaps a collision box, then calls Update once with the state's entities. The box
 * decides the path: without one the body is accelerated and moved at once, with one its
 * acceleration is only prepared and the rest is left for later.
 */
#include "engine/levelcomponents/Physics.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Collision.h"
#include "engine/components/Physics.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "tests/support/EmptyState.h"
#include "tests/support/EngineFixture.h"

using VantorEngine::Entity;
using VantorEngine::Vector;
namespace Components = VantorEngine::Components;

namespace
{
class GravityTest : public Testing::EngineFixture
{
protected:
    // Frames of 0.1 seconds at the given time scale.
    void UseFrames(double timeScale)
    {
        // The fixed time is set before an empty frame is started and ended, so a 0.1 second frame
        // has already passed when Update runs. The time scale comes last and is set again for each
        // row, as the controller outlives the row.
        VantorEngine::Modules::FrameRateController& frames = Engine->GetFrameRateController();
        frames.UseFixedFrameTime(0.1);
        frames.StartFrame();
        frames.EndFrame();
        frames.SetTimeScale(timeScale);
    }

    Entity* AddBody(float mass, bool hasBox)
    {
        Entity* entity = State.AddEntity("body");
        entity->AddComponent(std::make_unique<Components::Transform>(*entity));
        entity->AddComponent(std::make_unique<Components::Physics>(*entity, mass));
        if (hasBox)
            entity->AddComponent(std::make_unique<Components::Collision>(*entity));
        return entity;
    }

    Testing::EmptyState State;
};

// Compares within 1e-6, because products such as 0.05 * -0.5 are not exact in float.
void ExpectVector(const VantorEngine::Vec3& actual, float x, float y, const std::string& what)
{
    EXPECT_NEAR(actual.x, x, 1e-6f) << what;
    EXPECT_NEAR(actual.y, y, 1e-6f) << what;
}
}

TEST_F(GravityTest, OneFrameAcceleratesAndMovesBodiesWithoutABox)
{
    struct Case
    {
        std::string Name;
        float Mass;
        bool UnaffectedByGravity;
        bool UnaffectedByTimeScaling;
        double TimeScale;
        bool HasBox;
        Vector Written;
        Vector Velocity;
        Vector Moved;
        Vector Acceleration;
    };
    // Velocity is taken first and the move uses the new velocity: for mass 1, -10 * 0.1 = -1, then
    // -1 * 0.1 = -0.1. Mass multiplies gravity, so mass 2 falls twice as fast and mass 0 not at
    // all. At time scale 0.5 the step is 0.05 seconds, giving -0.5 and then -0.025. Acceleration
    // written beforehand counts too, 2 * 0.1 = 0.2, and is zero afterwards unless the body has a
    // box.
    const std::vector<Case> cases = {
        {"mass 1", 1.0f, false, false, 1.0, false, {}, {0.0f, -1.0f}, {0.0f, -0.1f}, {}},
        {"mass 2", 2.0f, false, false, 1.0, false, {}, {0.0f, -2.0f}, {0.0f, -0.2f}, {}},
        {"mass 0", 0.0f, false, false, 1.0, false, {}, {}, {}, {}},
        {"no gravity", 1.0f, true, false, 1.0, false, {2.0f, 0.0f}, {0.2f, 0.0f}, {0.02f, 0.0f}, {}},
        {"slow motion", 1.0f, false, false, 0.5, false, {}, {0.0f, -0.5f}, {0.0f, -0.025f}, {}},
        {"ignores slow motion", 1.0f, false, true, 0.5, false, {}, {0.0f, -1.0f}, {0.0f, -0.1f}, {}},
        {"left to the collision pass", 1.0f, false, false, 1.0, true, {2.0f, 0.0f}, {}, {}, {2.0f, -10.0f}},
    };
    for (const Case& c : cases)
    {
        UseFrames(c.TimeScale);
        // Leaves this row's body as the sole entity that Update is given.
        State.DeleteAllEntities();
        Entity* entity = AddBody(c.Mass, c.HasBox);
        auto* body = entity->GetComponent<Components::Physics>();
        body->UnaffectedByGravity = c.UnaffectedByGravity;
        body->UnaffectedByTimeScaling = c.UnaffectedByTimeScaling;
        body->Acceleration = c.Written;
        // The force must not reach the velocity: x stays 0 for mass 1 despite the 5 here. It is
        // cleared for a body without a box and kept for one with a box.
        body->Force = Vector(5.0f, 5.0f);
        VantorEngine::LevelComponents::Physics physics(State, Vector(0.0f, -10.0f));

        physics.Update(State.GetEntities());

        ExpectVector(body->Velocity, c.Velocity.x, c.Velocity.y, c.Name + " velocity");
        ExpectVector(entity->GetComponent<Components::Transform>()->Position, c.Moved.x, c.Moved.y,
                     c.Name + " position");
        ExpectVector(body->Acceleration, c.Acceleration.x, c.Acceleration.y, c.Name + " acceleration");
        EXPECT_EQ(body->Force.x, c.HasBox ? 5.0f : 0.0f) << c.Name;
    }
}

TEST_F(GravityTest, LevelElementWithoutGravityHasNone)
{
    struct Case
    {
        std::string Element;
        float GravityY;
    };
    const std::vector<Case> cases = {
        {R"({"Type": 4, "Physics": {"Gravity": {"X": 0.0, "Y": -9.5}}})", -9.5f},
        {R"({"Type": 4, "Physics": {}})", 0.0f},
        {R"({"Type": 4})", 0.0f},
    };
    for (const Case& c : cases)
    {
        std::istringstream text(c.Element);
        VantorEngine::Serializer element;
        text >> element.Root;
        std::unique_ptr<VantorEngine::LevelComponent> physics =
            VantorEngine::State::CreateLevelComponent(element, State, element);

        ASSERT_NE(physics, nullptr);
        // The cast is unchecked and relies on type 4 creating the physics level component. Exact
        // comparison works below because -9.5 has an exact float value.
        auto* gravity = static_cast<VantorEngine::LevelComponents::Physics*>(physics.get());
        EXPECT_EQ(gravity->GetGravity().y, c.GravityY) << c.Element;
        EXPECT_EQ(gravity->GetGravity().x, 0.0f) << c.Element;
    }
}
