#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/math/Point.h"
#include "engine/modules/SoundManager.h"
#include "fuzz/SentEventsOnly.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SteppedLevel.h"

namespace VantorEngine
{
class Event;
}

namespace Testing
{
// Levels run inside the game's own main loop, so that components find them as
// the current State, with frames of a fixed time and a test's step before
// each frame. Base is EngineFixture for a headless engine, or WindowFixture
// when the level draws. While a run lasts, only what the test sends reaches
// the game: the shared display's pointer, focus and keys stay out. Each run
// gets a sound manager that loads the banks the test wrote into "sounds/";
// without any, every sound started only prints "event:/" + its name.
template <typename Base = EngineFixture>
class LevelFixture : public Base
{
protected:
    using Step = SteppedLevel::Step;

    // Mouse buttons as SDL numbers them.
    static constexpr int LeftButton = 1;
    static constexpr int RightButton = 3;

    LevelFixture();
    ~LevelFixture() override;

    // From now on every frame lasts seconds, the first frame of a run and the
    // one under way included.
    void SetFrameTime(double seconds);

    // Writes text as "Level.json" and plays it, one step before each frame
    // and afterFrame, when given, after each. Files the level needs
    // (blueprints, say) are written before.
    void Play(const std::string& text, std::vector<Step> steps, Step afterFrame = nullptr);
    // Plays text with a script that runs before the first frame and drives
    // the level's frames itself with Frame().
    void Play(const std::string& text, const std::function<void()>& script);
    // Runs levels the test has built from its own files, the first one first,
    // until one of them quits; another starts when a frame asks for it.
    void Run(const std::vector<SteppedLevel*>& levels);

    // One frame of the current level, run from inside a step or script, as
    // the level's own frame runs it.
    static void Frame();
    static void Frames(int count);

    static SteppedLevel& Current();
    // The current level's first entity of that name; the test fails when
    // there is none.
    static VantorEngine::Entity& Named(const std::string& name);
    template <typename T>
    static T& ComponentOf(const std::string& name)
    {
        return *Named(name).GetComponent<T>(true);
    }

    // What the player does, as the input module reports it through the event
    // dispatcher. Mouse positions are window pixels.
    static void PressKey(int key);
    static void ReleaseKey(int key);
    static void Press(int button, const VantorEngine::Point& where);
    static void Release(int button, const VantorEngine::Point& where, int clicks = 1);
    static void Move(int x, int y);
    // A per-entity event as the collision pass and the cones deliver it.
    static void Deliver(const VantorEngine::Event& event, const std::string& receiver);

    // How many times line was printed.
    long Printed(const std::string& line) const;

private:
    // While a run lasts, only what the test sends reaches the game.
    Fuzzing::SentEventsOnly Filter;
    std::unique_ptr<SteppedLevel> Played;
    std::unique_ptr<VantorEngine::Modules::SoundManager> Sound;
    double FrameSeconds = EngineFixture::FrameTime;
};
}
