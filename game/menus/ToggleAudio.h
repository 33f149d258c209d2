#pragma once

#include <cstdint>
#include <string>

#include "game/menus/OptionMenuItem.h"

namespace VantorEngine::OptionMenuItems
{
// Item 16: what is muted, shown as Label + "None", "Music/Ambience" or "All
// Audio"; a click steps to the next mode. Accept mutes the sound buses to
// match; the mode is stored nowhere but in the buses themselves.
class ToggleAudio : public OptionMenuItem
{
public:
    static constexpr int Code = 16;

    // Modes: nothing muted; the Background bus muted; all three muted.
    static constexpr std::uint8_t None = 0;
    static constexpr std::uint8_t MusicAndAmbience = 1;
    static constexpr std::uint8_t AllAudio = 2;

    // Starts at the mode the buses are in.
    explicit ToggleAudio(const std::string& text);

    void Select() override;
    // Unmutes every bus, then mutes those of the mode; settings stay as they
    // are.
    void Apply(WindowProperties& settings) override;

    // Current becomes the mode the buses are in: Background unmuted is
    // None, Background and Effects muted is AllAudio, Background alone is
    // MusicAndAmbience. Without sound, None.
    void ReadMuteState();
    // Steps Current to the next mode, without touching Text or Changed.
    void NextMode();

    std::uint8_t Applied;
    std::uint8_t Current = None;

private:
    void UpdateText();
};
}
