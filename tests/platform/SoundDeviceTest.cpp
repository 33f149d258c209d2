/*
 * Plays generated square waves through the sound system into a raw file and reads the result back
 * sample by sample. Each output test writes WAV files and a bank to a temporary folder, starts
 * events, and waits for the mixer to write a given number of frames between one change and the
 * next. Closing the system ends the output, and the left channel is then cut into stretches of
 * sound and silence whose number, length and level show what a listener would have heard. Further
 * tests cover files that cannot be used, samples shared between banks, and systems that have no
 * output.
 */
#include "engine/platform/SoundDevice.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/SoundSample.h"
#include "engine/platform/SoundSystem.h"
#include "tests/platform/SoundTesting.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TemporaryFolder.h"

using VantorEngine::Platform::SoundBank;
using VantorEngine::Platform::SoundBus;
using VantorEngine::Platform::SoundDevice;
using VantorEngine::Platform::SoundEventDescription;
using VantorEngine::Platform::SoundEventInstance;
using VantorEngine::Platform::SoundResult;
using VantorEngine::Platform::SoundSystem;

namespace
{
// Lengths are in frames of the output's rate, so at 44100 Hz the beep is 4410 frames (0.1 s) and
// one round of the hum is 2205 (0.05 s). The files have that same rate, which lets tests compare
// frame counts exactly.
constexpr int Rate = SoundDevice::Frequency;
constexpr std::int16_t Amplitude = 8000;
constexpr int BeepFrames = Rate / 10;
constexpr int HumFrames = Rate / 20;

// A "sound" line ties a file, found beside the bank, to the event named last on it. The tests
// reach these entries as "event:/beep01" and "bus:/Effects".
const char* const TestBank = "bus Effects\n"
                             "oneshot Effects beep01\n"
                             "sound beep.wav beep01\n"
                             "loop Effects hum01\n"
                             "sound hum.wav hum01\n"
                             "oneshot Effects tone01\n"
                             "sound tone.wav tone01\n";

// Shifting takes the low byte first whatever the machine's own byte order: 44100 is 0xAC44, so
// with size 2 it gives 0x44, then 0xAC.
void AppendLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int byte = 0; byte < size; ++byte)
        bytes.push_back(static_cast<char>((value >> (8 * byte)) & 0xFF));
}

// A mono 16-bit WAV file of a square wave. Every sample is +-Amplitude, so a
// zero in the output is silence and the level can be read off any sample.
std::string SquareWave(int frames, int rate = Rate)
{
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the format chunk
    // and 8 of the data chunk's header make 36, and each mono frame adds 2.
    AppendLittleEndian(bytes, 36 + 2 * frames, 4);
    bytes += "WAVEfmt ";
    AppendLittleEndian(bytes, 16, 4);
    AppendLittleEndian(bytes, 1, 2); // PCM
    AppendLittleEndian(bytes, 1, 2); // mono
    AppendLittleEndian(bytes, rate, 4);
    // Bytes per second, then bytes per frame, then bits per sample; all three must agree with mono
    // 16-bit data.
    AppendLittleEndian(bytes, 2 * rate, 4);
    AppendLittleEndian(bytes, 2, 2);
    AppendLittleEndian(bytes, 16, 2);
    bytes += "data";
    AppendLittleEndian(bytes, 2 * frames, 4);
    // The sign flips every 50 frames and the value never passes through zero. The cast keeps the
    // two's complement bits, so -8000 is stored as 0xE0C0.
    for (int frame = 0; frame < frames; ++frame)
        AppendLittleEndian(bytes, static_cast<std::uint16_t>((frame / 50) % 2 ? -Amplitude : Amplitude), 2);
    return bytes;
}

// The tone lasts a full second, long enough to be released or unloaded while it still plays.
void WriteTestSounds(const Testing::TemporaryFolder& folder)
{
    folder.WriteFile("sounds/beep.wav", SquareWave(BeepFrames));
    folder.WriteFile("sounds/hum.wav", SquareWave(HumFrames));
    folder.WriteFile("sounds/tone.wav", SquareWave(Rate));
    folder.WriteFile("sounds/test.bank", TestBank);
}

// Frames counts samples of one channel, so it compares directly with the frame lengths above.
struct Stretch
{
    bool Sounding;
    std::size_t Frames;
};

// The output from its first sound on, as alternating stretches of sound and
// silence.
std::vector<Stretch> StretchesFromFirstSound(const std::vector<std::int16_t>& samples)
{
    std::vector<Stretch> runs;
    for (std::int16_t sample : samples)
    {
        const bool sounding = sample != 0;
        // Silence before the first sound is dropped because its length depends on when the mixer
        // began, not on the test. The samples 0 0 5 -5 0 0 give two stretches: 2 frames sounding,
        // then 2 silent.
        if (!runs.empty() && runs.back().Sounding == sounding)
            ++runs.back().Frames;
        else if (sounding || !runs.empty())
            runs.push_back({sounding, 1});
    }
    return runs;
}

// Absolute values are averaged because the two halves of a square wave would otherwise cancel out.
// The count must not be zero, and first + count must not pass the end of the samples.
double MeanLevel(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t index = first; index < first + count; ++index)
        sum += std::abs(samples[index]);
    return sum / static_cast<double>(count);
}

// Returns the number of samples when all of them are silent, so the result is an index only if
// something sounded.
std::size_t FirstSound(const std::vector<std::int16_t>& samples)
{
    std::size_t index = 0;
    while (index < samples.size() && samples[index] == 0)
        ++index;
    return index;
}

// A sound system whose output goes to a file through SDL's disk driver.
class SoundOutputTest : public ::testing::Test
{
protected:
    SoundOutputTest() : Audio(Folder.Path() + "/output.raw")
    {
        WriteTestSounds(Folder);
        // The system is made in the body, once the members are built: the sound files must exist
        // before the bank loads, and the disk output must be set up before the system opens it.
        System = Testing::MakeSoundSystem("sounds/test.bank", Bank);
    }

    SoundEventInstance* Start(const std::string& path) { return Testing::StartEvent(*System, path); }
    SoundBus& Effects() { return Testing::GetBus(*System, "bus:/Effects"); }

    // Lets the mixer write seconds of output beyond what is written now.
    void Hear(double seconds)
    {
        // A fatal assertion leaves only this function: the test is marked failed, but its
        // remaining lines still run.
        ASSERT_TRUE(Audio.WaitForFrames(static_cast<std::size_t>(seconds * Rate))) << "the output stalled";
    }

    std::vector<std::int16_t> CloseAndRead()
    {
        // The system must go first, so that nothing is still writing the file when it is read.
        // System is null from here on, so a test calls this last.
        System.reset();
        return Audio.ReadLeftChannel();
    }

    // Order matters: Audio takes its path from Folder, and since members are destroyed in reverse,
    // a system still open goes before the output and the folder it uses.
    Testing::TemporaryFolder Folder;
    Testing::DiskAudio Audio;
    Testing::CapturedOutput Output;
    std::unique_ptr<SoundSystem> System;
    SoundBank* Bank = nullptr;
};
}

TEST_F(SoundOutputTest, OneShotPlaysOnceToItsEnd)
{
    SoundEventInstance* beep = Start("event:/beep01");
    beep->Release();
    // Each round lets 10 ms of output pass, so the 0.1 s beep needs about ten. The limit of 1000
    // turns an instance that never ends into a failed check instead of an endless loop.
    for (int update = 0; System->GetInstanceCount() > 0 && update < 1000; ++update)
    {
        Hear(0.01);
        System->Update();
    }
    EXPECT_EQ(System->GetInstanceCount(), 0u) << "the released one-shot ended and went";
    // Writes some silence after the beep, which the second stretch below needs in order to exist.
    Hear(0.05);
    const std::vector<Stretch> runs = StretchesFromFirstSound(CloseAndRead());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Frames, static_cast<std::size_t>(BeepFrames));
    EXPECT_FALSE(runs[1].Sounding);
    EXPECT_TRUE(Output.Lines().empty());
}

TEST_F(SoundOutputTest, LoopSoundsUntilStopped)
{
    SoundEventInstance* hum = Start("event:/hum01");
    Hear(0.5);
    System->Update();
    EXPECT_TRUE(hum->IsPlaying());
    EXPECT_FALSE(hum->HasEnded());
    hum->Stop();
    Hear(0.1);
    const std::vector<Stretch> runs = StretchesFromFirstSound(CloseAndRead());
    ASSERT_EQ(runs.size(), 2u);
    // Half a second holds ten rounds of the hum, and eight are required to leave room for timing.
    // A gap between rounds would also split the sound and give more than two stretches.
    EXPECT_GE(runs[0].Frames, static_cast<std::size_t>(8 * HumFrames)) << "many rounds without a gap";
    EXPECT_FALSE(runs[1].Sounding);
}

TEST_F(SoundOutputTest, MutedOrPausedBusIsSilentUntilOpenedAgain)
{
    struct Case
    {
        const char* Name;
        void (*Close)(SoundBus&);
        void (*Open)(SoundBus&);
    };
    const Case cases[] = {
        {"mute", [](SoundBus& bus) { bus.SetMute(true); }, [](SoundBus& bus) { bus.SetMute(false); }},
        {"pause", [](SoundBus& bus) { bus.SetPaused(true); }, [](SoundBus& bus) { bus.SetPaused(false); }},
        {"fader", [](SoundBus& bus) { bus.SetFaderLevel(0.0f); }, [](SoundBus& bus) { bus.SetFaderLevel(1.0f); }},
    };
    for (const Case& test : cases)
    {
        Testing::TemporaryFolder folder;
        Testing::DiskAudio audio(folder.Path() + "/output.raw");
        WriteTestSounds(folder);
        // The fixture's system must let go of the output before another is made, as a second
        // system beside it would stay silent. The new one writes to this case's own file, so the
        // stretches of one case never mix with another's.
        System.reset();
        System = Testing::MakeSoundSystem("sounds/test.bank", Bank);
        SoundEventInstance* hum = Start("event:/hum01");
        ASSERT_TRUE(audio.WaitForFrames(Rate / 5));
        test.Close(Effects());
        ASSERT_TRUE(audio.WaitForFrames(Rate / 3));
        // The loop goes on existing while its bus is closed; only its being heard changes.
        EXPECT_FALSE(hum->IsHeard()) << test.Name;
        test.Open(Effects());
        ASSERT_TRUE(audio.WaitForFrames(Rate / 5));
        hum->Stop();
        ASSERT_TRUE(audio.WaitForFrames(Rate / 20));
        System.reset();
        const std::vector<Stretch> runs = StretchesFromFirstSound(audio.ReadLeftChannel());
        // Hum, silence while closed, hum again, then silence after the stop. The lengths are
        // checked loosely: a third of a second closed must show at least a fifth of silence, and a
        // fifth reopened at least a tenth of sound.
        ASSERT_EQ(runs.size(), 4u) << test.Name;
        EXPECT_GE(runs[1].Frames, static_cast<std::size_t>(Rate / 5)) << test.Name;
        EXPECT_GE(runs[2].Frames, static_cast<std::size_t>(Rate / 10)) << test.Name;
    }
}

TEST_F(SoundOutputTest, FaderAtHalfHalvesTheLevel)
{
    SoundEventInstance* hum = Start("event:/hum01");
    Hear(0.2);
    Effects().SetFaderLevel(0.5f);
    Hear(0.3);
    hum->Stop();
    Hear(0.05);
    const std::vector<std::int16_t> samples = CloseAndRead();
    const std::vector<Stretch> runs = StretchesFromFirstSound(samples);
    // One unbroken sounding stretch shows that the fader changed the level without interrupting
    // the loop.
    ASSERT_EQ(runs.size(), 2u);
    const std::size_t first = FirstSound(samples);
    const std::size_t window = Rate / 20;
    const double full = MeanLevel(samples, first, window);
    // The two 50 ms windows sit at the start and the very end of the sound, well away from the
    // fader's move about 0.2 s in. The means should be near 8000 and 4000.
    const double half = MeanLevel(samples, first + runs[0].Frames - window, window);
    EXPECT_NEAR(full, Amplitude, Amplitude * 0.02);
    EXPECT_NEAR(half / full, 0.5, 0.02);
}

TEST_F(SoundOutputTest, InstanceVolumeAndPauseAreHeardAtOnce)
{
    SoundEventInstance* hum = Start("event:/hum01");
    hum->SetVolume(0.25f);
    Hear(0.2);
    hum->SetPaused(true);
    Hear(0.3);
    hum->SetPaused(false);
    Hear(0.2);
    hum->Stop();
    Hear(0.05);
    const std::vector<std::int16_t> samples = CloseAndRead();
    const std::vector<Stretch> runs = StretchesFromFirstSound(samples);
    ASSERT_EQ(runs.size(), 4u);
    // Expects 2000, give or take 80, from the very first frames: just 50 frames at full level
    // would lift the mean of 2205 by about 136 and fail.
    EXPECT_NEAR(MeanLevel(samples, FirstSound(samples), Rate / 20), Amplitude * 0.25, Amplitude * 0.01);
}

TEST_F(SoundOutputTest, StartedWhilePausedBeginsWhenThePauseEnds)
{
    Effects().SetPaused(true);
    SoundEventInstance* beep = Start("event:/beep01");
    beep->Release();
    // Three times the beep's length, so a one-shot whose time ran on during the pause would be
    // gone by the count below.
    Hear(0.3);
    System->Update();
    EXPECT_EQ(System->GetInstanceCount(), 1u) << "a held one-shot has not played yet";
    Effects().SetPaused(false);
    Hear(0.3);
    System->Update();
    EXPECT_EQ(System->GetInstanceCount(), 0u);
    const std::vector<Stretch> runs = StretchesFromFirstSound(CloseAndRead());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Frames, static_cast<std::size_t>(BeepFrames)) << "the whole sound, from its beginning";
}

TEST_F(SoundOutputTest, ReleasingOrUnloadingMidPlayIsSafe)
{
    SoundEventInstance* tone = Start("event:/tone01");
    SoundEventInstance* hum = Start("event:/hum01");
    tone->Release();
    hum->Release();
    System->Update();
    // Outlasts the one-second tone, so the next update finds it ended, while the released loop has
    // no end of its own.
    Hear(1.2);
    System->Update();
    ASSERT_EQ(System->GetInstanceCount(), 1u) << "the one-shot went when it ended, the loop plays on";
    EXPECT_EQ(&System->GetInstance(0), hum);
    hum->Stop();
    System->Update();
    EXPECT_EQ(System->GetInstanceCount(), 0u);

    // Samples and channels go while the mixer is still running.
    Start("event:/tone01");
    Start("event:/hum01");
    Hear(0.05);
    // Unloads the bank with both of its events still playing. The same file then loads again, and
    // its hum must start afresh under the same name.
    EXPECT_EQ(Bank->Unload(), SoundResult::Ok);
    Hear(0.05);
    EXPECT_EQ(System->LoadBankFile("sounds/test.bank", Bank), SoundResult::Ok);
    Start("event:/hum01")->Release();
    Hear(0.05);
}

TEST_F(SoundOutputTest, UnreadableSoundFilesLeaveTheirEventsSilent)
{
    Folder.WriteFile("sounds/garbage.ogg", "not a sound at all");
    Folder.WriteFile("sounds/more.bank", "oneshot Effects lost01\n"
                                         "sound lost.ogg lost01\n"
                                         "oneshot Effects garbage01\n"
                                         "sound garbage.ogg garbage01\n");
    SoundBank* more = nullptr;
    // A file that cannot be read does not fail its bank: the load still reports Ok, and each bad
    // file gets one line, in the bank's order.
    EXPECT_EQ(System->LoadBankFile("sounds/more.bank", more), SoundResult::Ok);
    const std::vector<std::string> lines = Output.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 tests only for a prefix, as the reason that follows the colon is not
    // fixed here.
    EXPECT_EQ(lines[0].rfind("Could not load the sound file \"sounds/lost.ogg\": ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Could not load the sound file \"sounds/garbage.ogg\": ", 0), 0u) << lines[1];
    Start("event:/lost01")->Release();
    System->Update();
    EXPECT_EQ(System->GetInstanceCount(), 0u) << "a silent one-shot ends at once";
}

TEST_F(SoundOutputTest, EventsNamingOneFileShareItsOneDecoding)
{
    // "beep.wav" and "./beep.wav" are two spellings of one file, also used by the first bank, and
    // lost.ogg is named by two events.
    Folder.WriteFile("sounds/more.bank", "loop Effects again01\n"
                                         "sound beep.wav again01\n"
                                         "oneshot Effects again02\n"
                                         "sound ./beep.wav again02\n"
                                         "oneshot Effects lost01\n"
                                         "sound lost.ogg lost01\n"
                                         "oneshot Effects lost02\n"
                                         "sound lost.ogg lost02\n");
    SoundBank* more = nullptr;
    ASSERT_EQ(System->LoadBankFile("sounds/more.bank", more), SoundResult::Ok);
    EXPECT_EQ(Output.Lines().size(), 1u) << "the missing file is named once";
    SoundEventDescription* description = nullptr;
    System->GetEvent("event:/beep01", description);
    const auto* beep = description->GetSample();
    ASSERT_NE(beep, nullptr);
    for (const char* path : {"event:/again01", "event:/again02"})
    {
        System->GetEvent(path, description);
        // Comparing addresses proves the sharing; two equal decodings would have different ones.
        EXPECT_EQ(description->GetSample(), beep) << path;
    }
    Start("event:/again01");
    // Takes away two of the sample's three users, one of them started just before; the first
    // bank's event must still have it and play it in full.
    EXPECT_EQ(more->Unload(), SoundResult::Ok);
    System->GetEvent("event:/beep01", description);
    EXPECT_EQ(description->GetSample(), beep) << "the first bank's event keeps the shared sound";
    Start("event:/beep01")->Release();
    Hear(0.2);
    const std::vector<Stretch> runs = StretchesFromFirstSound(CloseAndRead());
    ASSERT_GE(runs.size(), 1u);
    EXPECT_EQ(runs[0].Frames, static_cast<std::size_t>(BeepFrames));
}

TEST_F(SoundOutputTest, ASoundLongerThanTheBoundIsRefusedAndItsEventSilent)
{
    struct Case
    {
        const char* Name;
        int SampleRate;
        int Seconds;
        // Why the file is refused; null when it plays.
        const char* Problem;
    };
    // 44.1 kHz 16-bit stereo takes 176400 bytes a second; the bound holds 180
    // seconds of it, whatever rate the file has.
    const char* const tooLong = "decodes to over 30 MiB, 3 minutes of 44.1 kHz stereo";
    // The limit is on decoded size, not file size: 179 s decode to 31,575,600 bytes, under the
    // 31,752,000 of 180 s, while 181 s need 31,928,400. The 1 Hz file has only 200 frames yet
    // would grow to 35,280,000 bytes.
    const Case cases[] = {
        {"179 seconds at 8 kHz", 8000, 179, nullptr},
        {"181 seconds at 8 kHz", 8000, 181, tooLong},
        {"200 seconds at 1 Hz", 1, 200, tooLong},
        {"no sound at all", 8000, 0, "holds no sound"},
    };
    for (const Case& test : cases)
    {
        Folder.WriteFile("sounds/long.wav", SquareWave(test.SampleRate * test.Seconds, test.SampleRate));
        Folder.WriteFile("sounds/long.bank", "loop Effects long01\n"
                                             "sound long.wav long01\n"
                                             "oneshot Effects short01\n"
                                             "sound beep.wav short01\n");
        // Drops the lines of earlier cases, so the comparison below can demand exactly one.
        Output.Clear();
        SoundBank* bank = nullptr;
        ASSERT_EQ(System->LoadBankFile("sounds/long.bank", bank), SoundResult::Ok) << test.Name;
        SoundEventDescription* description = nullptr;
        System->GetEvent("event:/long01", description);
        if (test.Problem)
        {
            EXPECT_EQ(description->GetSample(), nullptr) << test.Name;
            EXPECT_EQ(Output.Lines(), std::vector<std::string>{std::string("Could not load the sound file "
                                                                           "\"sounds/long.wav\": ") +
                                                               test.Problem});
        }
        else
        {
            ASSERT_NE(description->GetSample(), nullptr) << test.Name;
            // The margin is 17640 bytes, a tenth of a second of output, for rounding in the
            // resampling.
            EXPECT_NEAR(static_cast<double>(description->GetSample()->GetSize()), test.Seconds * Rate * 4.0,
                        Rate * 0.4)
                << test.Name;
        }
        // The beep in the same bank must load even when the file before it was refused.
        System->GetEvent("event:/short01", description);
        EXPECT_NE(description->GetSample(), nullptr) << test.Name;
        // The next case uses the same file and event names with other contents, so this bank has
        // to go first.
        bank->Unload();
    }
}

TEST_F(SoundOutputTest, ASecondSystemBesideTheFirstStaysSilent)
{
    SoundBank* bank = nullptr;
    // The second system still loads its bank and knows its events, but they get no sample, while
    // the first system keeps its own.
    std::unique_ptr<SoundSystem> second = Testing::MakeSoundSystem("sounds/test.bank", bank);
    EXPECT_EQ(Output.Lines(),
              std::vector<std::string>{"No audio device, so no sound: another sound system holds the output"});
    SoundEventDescription* description = nullptr;
    second->GetEvent("event:/beep01", description);
    EXPECT_EQ(description->GetSample(), nullptr);
    System->GetEvent("event:/beep01", description);
    EXPECT_NE(description->GetSample(), nullptr);
}

// Stands outside the fixture, whose system would already hold the output; here the driver is
// chosen before any system is made.
TEST(SoundWithoutDevice, OneLineThenEverythingGoesOnSilently)
{
    struct Case
    {
        const char* Name;
        const char* Driver;
        const char* File;
    };
    const Case cases[] = {
        {"no such driver", "none", nullptr},
        {"the output cannot open", "disk", "missing/folder/output.raw"},
    };
    for (const Case& test : cases)
    {
        Testing::TemporaryFolder folder;
        WriteTestSounds(folder);
        Testing::ScopedVariable driver("SDL_AUDIODRIVER", test.Driver);
        Testing::ScopedVariable file("SDL_DISKAUDIOFILE", test.File ? std::optional<std::string>(test.File)
                                                                     : std::nullopt);
        Testing::CapturedOutput output;
        SoundBank* bank = nullptr;
        std::unique_ptr<SoundSystem> system = Testing::MakeSoundSystem("sounds/test.bank", bank);
        EXPECT_NE(bank, nullptr) << test.Name;
        folder.WriteFile("sounds/more.bank", "oneshot Effects more01\nsound beep.wav more01\n");
        EXPECT_EQ(system->LoadBankFile("sounds/more.bank", bank), SoundResult::Ok) << test.Name;
        const std::vector<std::string> lines = output.Lines();
        // Two banks have been loaded by now, yet the missing device is reported only once, and no
        // sound file is blamed for it.
        ASSERT_EQ(lines.size(), 1u) << test.Name;
        EXPECT_EQ(lines[0].rfind("No audio device, so no sound: ", 0), 0u) << lines[0];

        SoundEventDescription* description = nullptr;
        system->GetEvent("event:/beep01", description);
        EXPECT_EQ(description->GetSample(), nullptr);
        Testing::StartEvent(*system, "event:/beep01")->Release();
        SoundEventInstance* hum = Testing::StartEvent(*system, "event:/hum01");
        system->Update();
        // Without a device the released one-shot goes at the first update, as it has nothing to
        // play, and only the loop is left.
        ASSERT_EQ(system->GetInstanceCount(), 1u) << test.Name;
        EXPECT_TRUE(hum->IsHeard()) << "the layer keeps what plays, unheard";
    }
}
