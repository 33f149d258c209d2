#pragma once

#include "game/states/Screen.h"

namespace VantorEngine
{
class Event;
}

// The studio's two logos, each faded in from black, held and faded out
// again by the alpha of the screen light's black ambient colour; then the
// next screen. Any key or mouse button skips the rest.
class OrlmarkLogo : public Screen
{
public:
    OrlmarkLogo();

    void Initialize() override;
    // The screen frame with the fade step between the input and the entities.
    void Update() override;

    // Asks for the next screen, whatever the event.
    void OnSkipInput(const VantorEngine::Event* event);

private:
    // The fade phases, in the order they play: 0, 2, 1, 3, 5, 4.
    enum Phases
    {
        FirstFadingIn = 0,
        FirstFadingOut = 1,
        FirstHeld = 2,
        SecondFadingIn = 3,
        SecondFadingOut = 4,
        SecondHeld = 5,
    };

    static constexpr float HoldSeconds = 2.0f;

    // One frame of the current phase on the ambient alpha a.
    float Fade(float a, float dt);
    // Shows the second logo on the "Logo" entity, when it is there.
    void ShowSecondLogo();

    float FadeOutTime = 1.0f;
    float HoldTime = HoldSeconds;
    float FadeInTime = 1.0f;
    int Phase = FirstFadingIn;
};
