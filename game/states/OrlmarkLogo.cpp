/*
 * Plays two logos through a small state machine whose picture brightness is the alpha of the
 * ambient light. Each Update reads that alpha back from the light, lets Fade move it by one frame
 * and stores the result, so the light itself holds the fade's position while Phase and HoldTime
 * hold the rest. The second logo replaces the first on the same entity while the screen is black.
 * Either the end of the last fade or an input event asks for the next state.
 */
#include "game/states/OrlmarkLogo.h"

#include "engine/components/Sprite.h"
#include "engine/core/Entity.h"
#include "engine/levelcomponents/Light.h"
#include "engine/modules/Engine.h"
#include "engine/modules/ResourceManager.h"
#include "game/states/ScreenScenery.h"

using namespace VantorEngine;

namespace
{
const char* const FirstLogo = "Orlmark_White_1024.png";
const char* const SecondLogo = "QRB_Logo.png";
}

OrlmarkLogo::OrlmarkLogo()
    : Screen("OrlmarkLogo")
{
}

void OrlmarkLogo::Initialize()
{
    Screen::Initialize();
    ScreenScenery scenery(*this);
    scenery.Camera();
    // Alpha 1 is full black here, which is where FirstFadingIn starts counting down from.
    scenery.Light(Color(0.0f, 0.0f, 0.0f, 1.0f));
    scenery.AddModel("Background", Point(0.0f, 0.0f), 50.0f, 50.0f, "1-1Block.json", Color(0.0f, 0.0f, 0.0f, 1.0f), 0);
    Modules::ResourceManager& resources = GlobalEngine->GetResourceManager();
    resources.LoadTexture(FirstLogo);
    resources.LoadTexture(SecondLogo);
    Entity* logo = scenery.AddPicture("Logo", Point(0.0f, 0.0f), 20.0f, "");
    logo->GetComponent<Components::Sprite>(true)->SetSpriteSource(FirstLogo);
    logo->GetComponent<Components::Sprite>(true)->AnimationActive = false;
    // Reset here as well as in the class, so that a second Initialize plays the sequence from its
    // start.
    Phase = FirstFadingIn;
    HoldTime = HoldSeconds;
    Subscribe("MouseButtonDown", [this](const Event* event) { OnSkipInput(event); });
    Subscribe("KeyDown", [this](const Event* event) { OnSkipInput(event); });
}

void OrlmarkLogo::Update()
{
    UpdateSound();
    PollInput();
    if (auto* light = GetLevelComponent<LevelComponents::Light>(ComponentTypes::Light))
    {
        const float dt = static_cast<float>(GlobalEngine->GetFrameRateController().GetDt());
        light->AmbientLight = Color(0.0f, 0.0f, 0.0f, Fade(light->AmbientLight.GetA(), dt));
    }
    UpdateAll();
    Present();
}

void OrlmarkLogo::OnSkipInput(const Event*)
{
    GlobalEngine->GetGameStateManager().SetAction(Modules::NextState);
}

float OrlmarkLogo::Fade(float a, float dt)
{
    switch (Phase)
    {
    case FirstFadingIn:
    case SecondFadingIn:
        // A logo appears as the black goes away, so the fading-in phases lower the alpha and use
        // FadeOutTime. With a time of 1 and a dt of 0.25 it goes 1, 0.75, 0.5, 0.25, 0 and the
        // hold begins.
        a -= dt / FadeOutTime;
        if (a <= 0.0f)
        {
            a = 0.0f;
            Phase = Phase == FirstFadingIn ? FirstHeld : SecondHeld;
        }
        return a;
    case FirstHeld:
    case SecondHeld:
        HoldTime -= dt;
        if (HoldTime <= 0.0f)
            Phase = Phase == FirstHeld ? FirstFadingOut : SecondFadingOut;
        return 0.0f;
    case FirstFadingOut:
        a += dt / FadeInTime;
        if (a >= 1.0f)
        {
            // The picture changes at the moment the alpha reaches 1, so the swap is not seen;
            // HoldTime is refilled because the first hold used it up.
            Phase = SecondFadingIn;
            HoldTime = HoldSeconds;
            ShowSecondLogo();
            a = 1.0f;
        }
        return a;
    case SecondFadingOut:
        a += dt / FadeInTime;
        if (a >= 1.0f)
        {
            // Phase stays as it is, so the request is repeated on each further frame until the
            // state changes.
            GlobalEngine->GetGameStateManager().SetAction(Modules::NextState);
            a = 1.0f;
        }
        return a;
    default:
        return a;
    }
}

void OrlmarkLogo::ShowSecondLogo()
{
    Entity* logo = GetEntityByName("Logo", false);
    if (auto* sprite = logo ? logo->GetComponent<Components::Sprite>() : nullptr)
        sprite->SetSpriteSource(SecondLogo);
}
