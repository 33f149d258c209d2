/*
 * Steps through three mute modes and carries the chosen one out on the sound buses only in Apply.
 * The constructor reads the mode back from the buses, so a newly built entry shows what is muted
 * at that time.
 */
#include "game/menus/ToggleAudio.h"

#include "engine/modules/Engine.h"
#include "engine/modules/SoundManager.h"

namespace VantorEngine::OptionMenuItems
{
namespace
{
const char* ModeText(std::uint8_t mode)
{
    switch (mode)
    {
        case ToggleAudio::None:
            return "None";
        case ToggleAudio::MusicAndAmbience:
            return "Music/Ambience";
        case ToggleAudio::AllAudio:
            return "All Audio";
        default:
            return "";
    }
}
}

ToggleAudio::ToggleAudio(const std::string& text) : OptionMenuItem(Code, text, false)
{
    ReadMuteState();
    Applied = Current;
    UpdateText();
}

void ToggleAudio::Select()
{
    NextMode();
    UpdateText();
    Changed = Current != Applied;
}

void ToggleAudio::Apply(WindowProperties&)
{
    if (Modules::SoundManager* sound = GlobalEngine->GetSoundManager())
    {
        // Clears the former mode first: from AllAudio to MusicAndAmbience, muting the background
        // alone would leave the effects muted.
        sound->UnmuteAll();
        if (Current == MusicAndAmbience)
            sound->MuteBackground();
        else if (Current == AllAudio)
            sound->MuteAll();
    }
    // Done without sound too, so the entry does not stay pending.
    Applied = Current;
    Changed = false;
}

void ToggleAudio::ReadMuteState()
{
    const Modules::SoundManager* sound = GlobalEngine->GetSoundManager();
    if (!sound)
    {
        Current = None;
        return;
    }
    const auto [background, effects] = sound->GetGameBusesMuted();
    // Background decides first, so effects muted alone count as None.
    if (!background)
        Current = None;
    else
        Current = effects ? AllAudio : MusicAndAmbience;
}

void ToggleAudio::NextMode()
{
    // Runs 0, 1, 2, 0; the sum is an int, hence the cast.
    Current = Current == AllAudio ? None : static_cast<std::uint8_t>(Current + 1);
}

void ToggleAudio::UpdateText()
{
    Text = Label + ModeText(Current);
}
}
