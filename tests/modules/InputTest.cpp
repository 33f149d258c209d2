/*
 * Feeds SDL events to the engine's Input and checks what listeners, the held-key state, the
 * printed output and the game state show afterwards. Mouse, window and quit events are built by
 * hand and passed straight to HandleEvent, while key events are pushed first and take effect when
 * Poll runs. Listeners attached to the engine's dispatcher copy what they hear into vectors owned
 * by the test, and the checks read those vectors.
 */
#include "engine/modules/Input.h"

#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/EventListener.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/MouseButtonEvent.h"
#include "engine/core/MouseMotionEvent.h"
#include "tests/support/WindowFixture.h"

namespace
{
using namespace VantorEngine;

// Input against a real 1280x720 window, so mouse rows flip with its height.
class InputTest : public Testing::WindowFixture
{
protected:
    // Keeps a copy of every event of that name: the event itself lives only
    // as long as its delivery.
    template <typename EventType>
    void Listen(const char* name, std::vector<EventType>& heard)
    {
        // The cast is unchecked, so the name must be one whose events really are of EventType. The
        // vector is held by reference and has to outlive every later delivery under that name.
        Engine->GetEventDispatcher().Attach(
            name, EventListener(nullptr, this,
                                [&heard](const Event* event) { heard.push_back(*static_cast<const EventType*>(event)); },
                                nullptr));
    }

    void Handle(const SDL_Event& event) { Engine->GetInput().HandleEvent(event); }

    template <typename EventType>
    void Handle(const SDL_Event& event, std::vector<EventType>& heard)
    {
        // Clearing first means the vector afterwards holds only what this one event caused, so a
        // dropped event shows as an empty vector.
        heard.clear();
        Handle(event);
    }
};

SDL_Event Button(Uint32 type, int x, int y, Uint32 device)
{
    // SDL_Event is a union, so it is zeroed as a whole before the button part is filled in.
    SDL_Event event{};
    event.type = type;
    event.button.x = x;
    event.button.y = y;
    event.button.which = device;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.clicks = 1;
    return event;
}

TEST_F(InputTest, MouseRowsCountUpFromTheBottomEdge)
{
    std::vector<MouseButtonEvent> clicks;
    Listen("MouseButtonDown", clicks);
    struct Case
    {
        int Y;
        float Expected;
    };
    // The row is the window height minus y: 720 - 0 = 720 at the top and 720 - 719 = 1 at the
    // bottom. Rows inside the window therefore run from 1 to 720, not from 0 to 719.
    for (const Case c : {Case{0, 720.0f}, Case{719, 1.0f}})
    {
        Handle(Button(SDL_MOUSEBUTTONDOWN, 0, c.Y, 0), clicks);
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].Location.x, 0.0f);
        EXPECT_EQ(clicks[0].Location.y, c.Expected);
    }
    // SDL marks the mouse events it makes out of touches with this device id.
    Handle(Button(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_TOUCH_MOUSEID), clicks);
    EXPECT_TRUE(clicks.empty()) << "clicks made from touch input are dropped";
}

TEST_F(InputTest, MovingUpGivesPositiveRelativeY)
{
    std::vector<MouseMotionEvent> moves;
    Listen("MouseMotion", moves);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 5;
    motion.motion.y = 700;
    motion.motion.xrel = 3;
    motion.motion.yrel = -4;
    Handle(motion, moves);
    ASSERT_EQ(moves.size(), 1u);
    // The position flips with the height, 720 - 700 = 20, while the relative y only changes sign,
    // from -4 to 4. The x movement passes through unchanged.
    EXPECT_EQ(moves[0].Y, 20);
    EXPECT_EQ(moves[0].RelativeX, 3);
    EXPECT_EQ(moves[0].RelativeY, 4);
}

TEST_F(InputTest, KeyRepeatsAreIgnored)
{
    // All four events are pushed before anyone listens. The listeners still hear them because
    // delivery waits for Poll, and the two repeats leave no trace in the names.
    PushKey(SDL_KEYDOWN, SDLK_a);
    PushKey(SDL_KEYDOWN, SDLK_a, true);
    PushKey(SDL_KEYDOWN, SDLK_a, true);
    PushKey(SDL_KEYUP, SDLK_a);
    std::vector<std::string> names;
    Engine->GetEventDispatcher().Attach(
        "KeyDown", EventListener(nullptr, &names, [&names](const Event* e) { names.push_back(e->EventName); }, nullptr));
    Engine->GetEventDispatcher().Attach(
        "KeyUp", EventListener(nullptr, &names, [&names](const Event* e) { names.push_back(e->EventName); }, nullptr));
    Engine->GetInput().Poll();
    EXPECT_EQ(names, (std::vector<std::string>{"KeyDown", "KeyUp"}));
}

// What is held stays known to whoever starts listening later.
TEST_F(InputTest, KnowsWhichKeysAreHeld)
{
    struct Case
    {
        Uint32 Type;
        SDL_Keycode Key;
        bool DHeld;
        bool AHeld;
    };
    // The rows build on each other, so their order matters: the third releases d while a is still
    // down from the second, and a must stay held.
    const Case cases[] = {
        {SDL_KEYDOWN, SDLK_d, true, false},
        {SDL_KEYDOWN, SDLK_a, true, true},
        {SDL_KEYUP, SDLK_d, false, true},
        {SDL_KEYUP, SDLK_a, false, false},
    };
    for (const Case& c : cases)
    {
        PushKey(c.Type, c.Key);
        Engine->GetInput().Poll();
        // The key prints as its number, so a failure after the first row reads "100 down".
        const std::string after = std::to_string(c.Key) + (c.Type == SDL_KEYUP ? " up" : " down");
        EXPECT_EQ(Engine->GetInput().IsKeyHeld(SDLK_d), c.DHeld) << after;
        EXPECT_EQ(Engine->GetInput().IsKeyHeld(SDLK_a), c.AHeld) << after;
    }
}

TEST_F(InputTest, WindowEventsPrintTheirLine)
{
    struct Case
    {
        Uint8 Kind;
        int Data1;
        int Data2;
        const char* Line;
    };
    // Only the move and size lines print the two data values; the other two carry nothing but the
    // window id.
    const Case cases[] = {{SDL_WINDOWEVENT_MOVED, 100, 200, "Window 7 moved to (100,200)"},
                          {SDL_WINDOWEVENT_SIZE_CHANGED, 3, 4, "Window 7 size changed to (3,4)"},
                          {SDL_WINDOWEVENT_LEAVE, 0, 0, "Window 7 lost mouse focus"},
                          {SDL_WINDOWEVENT_CLOSE, 0, 0, "Window 7 closed"}};
    for (const Case& c : cases)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = c.Kind;
        event.window.windowID = 7;
        event.window.data1 = c.Data1;
        event.window.data2 = c.Data2;
        Output.Clear();
        Handle(event);
        EXPECT_EQ(Output.Lines(), std::vector<std::string>{c.Line});
    }
}

TEST_F(InputTest, QuitRequestSetsTheQuitAction)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Handle(quit);
    EXPECT_EQ(Engine->GetGameStateManager().GetAction(), Modules::Quit);
}
}
