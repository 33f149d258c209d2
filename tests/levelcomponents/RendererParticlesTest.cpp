/*
 * Draws particles in a real window and reads pixels back to check their place and colour. The
 * fixture puts a renderer and a camera into a scene; a test adds an emitter, runs one frame and
 * samples the presented picture. Within a frame the entities update before the renderer, so
 * particles emitted in that frame are already drawn. The last test skips the window picture and
 * checks the corner positions the renderer computes for a given view matrix.
 */
#include "engine/levelcomponents/Renderer.h"

#include <list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Camera.h"
#include "engine/components/ParticleEmitter.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "tests/support/EmptyState.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::Color;
using VantorEngine::Entity;
using VantorEngine::Vector;
using VantorEngine::Components::Transform;

namespace
{
class RendererParticlesTest : public Testing::WindowFixture
{
protected:
    RendererParticlesTest()
    {
        auto renderer = std::make_unique<VantorEngine::LevelComponents::Renderer>(Scene);
        // The pointer is taken before the move, after which the scene owns the renderer. Draw is
        // valid until the destructor deletes the level components.
        Draw = renderer.get();
        Scene.AddLevelComponent(std::move(renderer));

        Entity& camera = *Scene.AddEntity("Camera");
        // The camera looks at (10, 5), so emitters placed there land in the middle of the window.
        camera.AddComponent(std::make_unique<Transform>(camera, 10.0f, 5.0f));
        camera.AddComponent(std::make_unique<VantorEngine::Components::Camera>(camera, 0.0f, 1.0f, 10.0f, 1.0f));
        Draw->SetCamera(&camera);
    }

    ~RendererParticlesTest() override
    {
        // OpenGL objects go while the window's context still exists.
        Scene.DeleteAllLevelComponents();
    }

    // An emitter of untextured particles of size 2 at the camera's centre,
    // on the interface layer or not.
    Entity& AddEmitter(const Color& color, bool uiLayer)
    {
        Entity& entity = *Scene.AddEntity("Effect");
        entity.AddComponent(std::make_unique<Transform>(entity, 10.0f, 5.0f, 1.0f, 1.0f, 0.0f, 0, uiLayer));
        entity.AddComponent(std::make_unique<VantorEngine::Components::ParticleSystem>(
            entity, true, 1, color, 10u, Vector(), std::string()));
        entity.AddComponent(std::make_unique<VantorEngine::Components::ParticleEmitter>(
            entity, true, Vector(), Vector(), 1u, 1.0f, 0.0f, 2.0f, 0.0f, 5.0f, 0.0f, 0.0f, 0.0f, Vector(), Vector(),
            0.0f, 0.0f));
        return entity;
    }

    // Calls the renderer directly instead of updating the scene. Present comes last, as the tests
    // read pixels after it.
    void RunFrame()
    {
        for (Entity* entity : Scene.GetEntities())
            entity->Update();
        Draw->Update(Scene.GetEntities());
        Present();
    }

    Testing::EmptyState Scene;
    VantorEngine::LevelComponents::Renderer* Draw = nullptr;
};

TEST_F(RendererParticlesTest, AnEmitterAtTheCameraCentreColoursTheCentreAfterOneFrame)
{
    struct Case
    {
        bool UILayer;
    };
    // Particles go to the window buffer from the interface layer too.
    for (const Case& c : {Case{false}, Case{true}})
    {
        Entity& effect = AddEmitter(Color(0.0f, 1.0f, 0.0f, 1.0f), c.UILayer);
        RunFrame();

        const auto centre = PixelAt(Width / 2, Height / 2);
        EXPECT_EQ(centre[0], 0) << c.UILayer;
        EXPECT_EQ(centre[1], 255) << c.UILayer;
        EXPECT_EQ(centre[2], 0) << c.UILayer;
        // A particle 2 units wide in a view 10 units high covers a fifth of
        // the height: the edge of the window stays clear.
        EXPECT_EQ(PixelAt(Width / 2, 10)[1], 0) << c.UILayer;
        // Removes the green emitter so that its particles can't make the interface row pass.
        Scene.DeleteEntity(&effect);
    }
}

TEST_F(RendererParticlesTest, EachParticleShowsItsOwnColour)
{
    // The system's white differs from both shades below, so a particle drawn in the system's
    // colour instead of its own would fail.
    Entity& effect = AddEmitter(Color(1.0f, 1.0f, 1.0f, 1.0f), false);
    auto* system = effect.GetComponent<VantorEngine::Components::ParticleSystem>();
    VantorEngine::Particle particle;
    particle.Life = 5.0f;
    particle.Size = 1.0f;
    const struct
    {
        float X;
        Color Shade;
    } particles[] = {{7.0f, Color(1.0f, 0.0f, 0.0f, 1.0f)}, {13.0f, Color(0.0f, 0.0f, 1.0f, 1.0f)}};
    for (const auto& p : particles)
    {
        particle.Position = VantorEngine::Point(p.X, 5.0f);
        particle.Color = p.Shade;
        system->SpawnParticle(particle);
    }
    // Stops the emitter before the frame runs, so it adds no particles of its own to the two
    // spawned by hand.
    effect.GetComponent<VantorEngine::Components::ParticleEmitter>()->Active = false;

    RunFrame();

    // 10 units high over 720 pixels: 72 pixels a unit, 3 units either side.
    const auto left = PixelAt(Width / 2 - 216, Height / 2);
    // X 13 lies 3 units right of the camera's 10, and 3 * 72 = 216 pixels. A particle of size 1
    // reaches 36 pixels either side of its centre, so the two don't overlap and both samples fall
    // well inside.
    const auto right = PixelAt(Width / 2 + 216, Height / 2);
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[2], 0);
    EXPECT_EQ(right[0], 0);
    EXPECT_EQ(right[2], 255);
}

TEST_F(RendererParticlesTest, ParticleCornersGoThroughTheViewGiven)
{
    VantorEngine::Particle upright;
    upright.Position = VantorEngine::Point(1.0f, 2.0f);
    upright.Size = 2.0f;
    VantorEngine::Particle turned;
    turned.Size = 1.0f;
    turned.Rotation = 1.5707964f;
    const std::list<VantorEngine::Particle*> particles = {&upright, &turned};
    // Twice as wide and three times as high, then moved one unit right.
    const VantorEngine::Matrix view =
        VantorEngine::Matrix::Translation(Vector(1.0f, 0.0f)) * VantorEngine::Matrix::Scale(2.0f, 3.0f);

    std::vector<VantorEngine::Point> corners;
    Draw->ComputeParticleCorners(particles, view, corners);

    // Each square from its top-left corner, counter-clockwise.
    const VantorEngine::Point expected[] = {{1, 9}, {1, 3}, {5, 3}, {5, 9},
                                            {0, -1.5f}, {2, -1.5f}, {2, 1.5f}, {0, 1.5f}};
    // Four corners for each of two particles. A wrong count stops the test here, before the loop
    // could index past the expected array.
    ASSERT_EQ(corners.size(), 8u);
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-5f) << "corner " << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-5f) << "corner " << i;
    }
}
}
