/*
 * Runs the game's real screens and answers questions about them. The constructor copies the
 * assets, then Play makes the engine, attaches Script and runs the loop. The static lookups are
 * for the script's steps, since they search the State that is current at that moment.
 */
#include "tests/support/ScreenFixture.h"

#include "engine/components/Menu.h"
#include "engine/components/Sprite.h"
#include "engine/components/SpriteText.h"
#include "engine/core/Entity.h"
#include "engine/core/State.h"
#include "engine/platform/SoundSystem.h"

namespace Testing
{
VantorEngine::Point MenuItemAt(int index)
{
    // World y grows upwards and items lie 2.5 units apart, so index 2 is at -6 - 5 = -11.
    return VantorEngine::Point(-30.0f, -6.0f - 2.5f * static_cast<float>(index));
}

VantorEngine::Point LowerItemAt(int index)
{
    return VantorEngine::Point(-30.0f, -13.0f - 2.5f * static_cast<float>(index));
}

ScreenFixture::ScreenFixture()
{
    Folder.CopyGameAssets();
}

ScreenFixture::~ScreenFixture()
{
    // Sound is destroyed before the base class's members, so the engine must drop its pointer
    // first.
    Engine->SoundManager = nullptr;
}

void ScreenFixture::Play(std::vector<VantorEngine::State*> states)
{
    // The engine finds the asset folders when it is made.
    MakeEngine(std::move(states));
    // WithSound is read only here, so a test sets it before Play.
    if (WithSound)
    {
        Sound = std::make_unique<VantorEngine::Modules::SoundManager>();
        Engine->SoundManager = Sound.get();
    }
    // Attach takes listeners off the state manager, so it comes after Initialize and before the
    // loop.
    Engine->GetGameStateManager().Initialize();
    Script.Attach(*GameWindow);
    Engine->GetGameStateManager().Run();
}

int ScreenFixture::Instances(const std::string& event) const
{
    // Needs a Play with WithSound; otherwise Sound is null.
    const VantorEngine::Platform::SoundSystem& system = *Sound->GetSystem();
    int count = 0;
    for (std::size_t i = 0; i < system.GetInstanceCount(); ++i)
        count += system.GetInstance(i).GetDescription().GetPath() == "event:/" + event ? 1 : 0;
    return count;
}

VantorEngine::Entity& ScreenFixture::Named(const std::string& name)
{
    return *ScreenScript::Current().GetEntityByName(name, true);
}

bool ScreenFixture::MenuOpen(const std::string& name)
{
    return Named(name).GetComponent<VantorEngine::Components::Menu>(true)->IsActive();
}

bool ScreenFixture::Shown(const std::string& name)
{
    return Named(name).GetComponent<VantorEngine::Components::Sprite>(true)->Visible;
}

VantorEngine::Components::SpriteText& ScreenFixture::ItemText(const std::string& menu, const std::string& text)
{
    return *Named("Menu " + menu + " item " + text).GetComponent<VantorEngine::Components::SpriteText>(true);
}

bool ScreenFixture::IsYellow(const Pixel& pixel)
{
    // Blue must be under half of red: (200, 180, 90) passes, (200, 180, 100) does not.
    return pixel[0] > 80 && pixel[1] > 80 && pixel[2] * 2 < pixel[0];
}

bool ScreenFixture::IsGrey(const Pixel& pixel)
{
    // Green is not looked at; red 100 with blue 130 passes, with blue 140 it does not.
    return pixel[0] > 80 && pixel[2] > 80 && pixel[0] - pixel[2] < 40 && pixel[2] - pixel[0] < 40;
}
}
