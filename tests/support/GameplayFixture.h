#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Level.h"
#include "tests/support/EngineFixture.h"

namespace VantorEngine
{
class Event;

namespace Modules
{
class SoundManager;
}
}

namespace Testing
{
// A headless engine that plays one level, read from JSON text, inside the
// game's own main loop, so that components find it as the current State. The
// test's script runs during the loop's first frame and drives the level's
// frames itself, one Frame() at a time, with a fixed frame time. A sound
// manager without banks prints "event:/" + name for every sound started.
class GameplayFixture : public EngineFixture
{
protected:
    GameplayFixture();
    ~GameplayFixture() override;

    // Files the level needs (blueprints, say) are written before Play, so
    // the engine finds their folders.
    void Play(const std::string& levelText, const std::function<void()>& script);

    // From now on every frame lasts seconds, the one under way included.
    void SetFrameTime(double seconds);

    // One level frame, as the game-state manager runs it.
    void Frame();
    void Frames(int count);

    VantorEngine::Level& Current();
    // The first entity of that name; the test fails when there is none.
    VantorEngine::Entity& Named(const std::string& name);
    template <typename T>
    T& ComponentOf(const std::string& name)
    {
        return *Named(name).GetComponent<T>(true);
    }

    // A "KeyDown" from the input module, as a key press would give it.
    void PressKey(int key);
    // A per-entity event as the collision pass and the cones deliver it.
    void Deliver(const VantorEngine::Event& event, const std::string& receiver);

private:
    std::unique_ptr<VantorEngine::Level> Level;
    std::unique_ptr<VantorEngine::Modules::SoundManager> Sound;
    double FrameSeconds = FrameTime;
};
}
