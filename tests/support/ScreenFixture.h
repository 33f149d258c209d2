#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/modules/SoundManager.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/ScreenScript.h"
#include "tests/support/WindowFixture.h"

namespace VantorEngine
{
class Entity;
class State;
namespace Components
{
class SpriteText;
}
}

namespace Testing
{
// Where the pointer goes to pick the item at index of the title or pause
// screen's open menu, or of a menu they open below it.
VantorEngine::Point MenuItemAt(int index);
VantorEngine::Point LowerItemAt(int index);

// The window fixture in a working folder holding the game's shipped assets,
// for tests that run real screens under the main loop and play them through
// a ScreenScript.
class ScreenFixture : public WindowFixture
{
public:
    using Pixel = ScreenScript::Pixel;

    // Lookups in the State the game is running; a missing one fails loudly.
    static VantorEngine::Entity& Named(const std::string& name);
    static bool MenuOpen(const std::string& name);
    static bool Shown(const std::string& name);
    // The text entity of a menu's item.
    static VantorEngine::Components::SpriteText& ItemText(const std::string& menu, const std::string& text);

    static bool IsYellow(const Pixel& pixel);
    static bool IsGrey(const Pixel& pixel);

protected:
    ScreenFixture();
    ~ScreenFixture() override;

    // Runs the main loop over states, the first one first, with Script
    // attached, until the script ends or the game quits. With WithSound the
    // game has a sound manager of the shipped banks (silent without an
    // audio device).
    void Play(std::vector<VantorEngine::State*> states);

    // The number of live instances of a sound event in Sound's layer.
    int Instances(const std::string& event) const;

    ScreenScript Script;
    bool WithSound = false;
    // No sound card here: SDL's silent output, without ALSA's complaints.
    ScopedVariable AudioDriver{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<VantorEngine::Modules::SoundManager> Sound;
};
}
