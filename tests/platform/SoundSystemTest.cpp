/*
 * Exercises a sound system through the bank files it loads: what their lines define, what is
 * skipped or refused, and how long events, instances and buses last. The fixture writes GameBank
 * into a temporary folder and loads it, so its tests start with one bus, a oneshot and a loop.
 * They look up an event by path, create and start an instance, then change the instance or its
 * bus. Released instances are cleared in Update, so the tests of release call it before they
 * count.
 */
#include "engine/platform/SoundSystem.h"

#include <gtest/gtest.h>

#include "tests/platform/SoundTesting.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TemporaryFolder.h"

using VantorEngine::Platform::SoundBank;
using VantorEngine::Platform::SoundBus;
using VantorEngine::Platform::SoundEventDescription;
using VantorEngine::Platform::SoundEventInstance;
using VantorEngine::Platform::SoundResult;
using VantorEngine::Platform::SoundSystem;

namespace
{
// Mixes a comment, a blank line and a CR LF line end on purpose. The carriage return must not
// become part of the bus name, or "bus:/Effects" would not be found. An event's name runs to the
// end of its line, spaces included.
const char* const GameBank = "# buses first\n"
                             "bus Effects\r\n"
                             "\n"
                             "oneshot Effects jump01\n"
                             "loop Effects mossy title 7.5\n";

// Bank is a plain pointer to what System loaded, and stays null if loading failed, as
// MakeSoundSystem checks no results. Folder is declared before System, so it is destroyed after
// it.
class SoundSystemTest : public ::testing::Test
{
protected:
    SoundSystemTest()
    {
        Folder.WriteFile("game.bank", GameBank);
        System = Testing::MakeSoundSystem("game.bank", Bank);
    }

    SoundEventInstance* Started(const std::string& path) { return Testing::StartEvent(*System, path); }

    // Null when no loaded bank defines the bus, which the unloading test relies on.
    SoundBus* Effects()
    {
        SoundBus* bus = nullptr;
        System->GetBus("bus:/Effects", bus);
        return bus;
    }

    Testing::TemporaryFolder Folder;
    std::unique_ptr<SoundSystem> System;
    SoundBank* Bank = nullptr;
};
}

TEST(SoundSystemCreate, RefusesAnotherLayerVersion)
{
    // MakeSoundSystem passes SoundSystem::HeaderVersion; any other number has to be refused
    // without creating a system.
    std::unique_ptr<SoundSystem> system;
    EXPECT_EQ(SoundSystem::Create(system, 0x00010500), SoundResult::HeaderMismatch);
    EXPECT_EQ(system, nullptr);
}

TEST_F(SoundSystemTest, ReadsBusesAndEventsWithTheirKind)
{
    ASSERT_NE(Bank, nullptr);
    SoundEventDescription* description = nullptr;
    ASSERT_EQ(System->GetEvent("event:/jump01", description), SoundResult::Ok);
    EXPECT_TRUE(description->IsOneshot());
    EXPECT_EQ(description->GetBusPath(), "bus:/Effects");
    ASSERT_EQ(System->GetEvent("event:/mossy title 7.5", description), SoundResult::Ok);
    EXPECT_FALSE(description->IsOneshot());
    EXPECT_NE(Effects(), nullptr);
    // The description still points at the loop found above, so the null check shows that a failed
    // lookup clears the caller's pointer.
    EXPECT_EQ(System->GetEvent("event:/missing01", description), SoundResult::PathNotFound);
    EXPECT_EQ(description, nullptr);
}

TEST_F(SoundSystemTest, LinesThatDefineNothingAreSkippedAndNamed)
{
    struct Case
    {
        const char* Line;
        const char* Problem;
    };
    const Case cases[] = {
        {"hello world", "not a definition"},
        {"song Menus title", "not a definition"},
        {"loop Menus", "an event without a bus or a name"},
        {"loop", "an event without a bus or a name"},
        {"bus", "a bus without a name"},
        {"sound click.ogg", "a sound without a file or an event"},
        {"sound", "a sound without a file or an event"},
        {"sound click.ogg later01", "a sound for an event not defined above it"},
    };
    for (const Case& test : cases)
    {
        Folder.WriteFile("other.bank", std::string("bus Menus\noneshot Menus click01\n") + test.Line +
                                           "\nloop Menus later01\n");
        Testing::CapturedOutput output;
        SoundBank* bank = nullptr;
        ASSERT_EQ(System->LoadBankFile("other.bank", bank), SoundResult::Ok) << test.Line;
        EXPECT_EQ(output.Lines(), std::vector<std::string>{std::string("Sound bank \"other.bank\", line 3: skipped, ") +
                                                           test.Problem});
        SoundBus* menus = nullptr;
        EXPECT_EQ(System->GetBus("bus:/Menus", menus), SoundResult::Ok) << test.Line;
        SoundEventDescription* description = nullptr;
        EXPECT_EQ(System->GetEvent("event:/click01", description), SoundResult::Ok) << test.Line;
        EXPECT_EQ(System->GetEvent("event:/later01", description), SoundResult::Ok) << test.Line;
        // Each case reuses the name other.bank, so without this the next load would give
        // AlreadyLoaded instead of reading the new text.
        bank->Unload();
    }
}

TEST_F(SoundSystemTest, AFileOfBadLinesNamesTheFirstTenAndCountsTheRest)
{
    std::string text;
    // The good line is the 13th of 25, which leaves 24 bad ones: 10 are named, the other 14 are
    // only counted, and the output has 11 lines. As it comes after the tenth bad line, kept01 also
    // shows that lines are still read once the naming stops.
    for (int line = 0; line < 25; ++line)
        text += line == 12 ? "oneshot Effects kept01\n" : "\x01\x7f\xff\n";
    Folder.WriteFile("noise.bank", text);
    Testing::CapturedOutput output;
    SoundBank* bank = nullptr;
    EXPECT_EQ(System->LoadBankFile("noise.bank", bank), SoundResult::Ok);
    const std::vector<std::string> lines = output.Lines();
    // An assertion rather than an expectation, because the checks below index up to lines[10].
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "Sound bank \"noise.bank\", line 1: skipped, not a definition");
    EXPECT_EQ(lines[9], "Sound bank \"noise.bank\", line 10: skipped, not a definition");
    EXPECT_EQ(lines[10], "Sound bank \"noise.bank\": 14 more lines skipped");
    SoundEventDescription* description = nullptr;
    EXPECT_EQ(System->GetEvent("event:/kept01", description), SoundResult::Ok);
}

TEST_F(SoundSystemTest, RefusesWhatIsNoBankFile)
{
    SoundBank* bank = nullptr;
    EXPECT_EQ(System->LoadBankFile("missing.bank", bank), SoundResult::FileNotFound);
    EXPECT_EQ(System->LoadBankFile(".", bank), SoundResult::BadFile);
    // Two MiB of '#' would be a single comment line, and a bank of comments alone loads below, so
    // it is the size that is refused.
    Folder.WriteFile("huge.bank", std::string(2 << 20, '#'));
    EXPECT_EQ(System->LoadBankFile("huge.bank", bank), SoundResult::BadFile);
    EXPECT_EQ(bank, nullptr);
    Folder.WriteFile("comments.bank", "\n# only comments\n");
    EXPECT_EQ(System->LoadBankFile("comments.bank", bank), SoundResult::Ok);
}

TEST_F(SoundSystemTest, SoundFilesAreFoundBesideTheBank)
{
    Folder.WriteFile("sounds/named.bank", "bus Menus\n"
                                          "oneshot Menus click01\n"
                                          "loop Menus mossy title 7.5\n"
                                          "oneshot Menus quiet01\n"
                                          "sound music/title.ogg mossy title 7.5\n"
                                          "sound first.ogg click01\n"
                                          "sound click.ogg click01\n");
    // Reads the bank directly instead of through LoadBankFile, to inspect the events in the order
    // their lines define them. File paths are joined to the bank's folder, not the working folder:
    // click.ogg in sounds/named.bank becomes sounds/click.ogg.
    SoundBank bank(*System, "sounds/named.bank");
    ASSERT_EQ(bank.Read(), SoundResult::Ok);
    const auto& events = bank.GetEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].File, "sounds/click.ogg") << "the last sound line holds";
    EXPECT_EQ(events[1].File, "sounds/music/title.ogg");
    EXPECT_EQ(events[2].File, "") << "an event without a sound line is silent";
}

TEST_F(SoundSystemTest, LoadingABankTwiceGivesTheFirst)
{
    SoundBank* again = nullptr;
    // Unlike the other refusals tested here, this one still fills in the pointer, with the bank
    // loaded first.
    EXPECT_EQ(System->LoadBankFile("game.bank", again), SoundResult::AlreadyLoaded);
    EXPECT_EQ(again, Bank);
}

TEST_F(SoundSystemTest, ReleasedInstancesGoOnceTheyEnd)
{
    SoundEventInstance* shot = Started("event:/jump01");
    SoundEventInstance* loop = Started("event:/mossy title 7.5");
    // Release gives up the handle at once, so Start is refused, but a playing instance stays until
    // it ends. The oneshot is gone after the first Update, while the loop has to be stopped first.
    // The test does not touch shot again after that Update.
    shot->Release();
    loop->Release();
    EXPECT_EQ(loop->Start(), SoundResult::InvalidHandle);
    System->Update();
    ASSERT_EQ(System->GetInstanceCount(), 1u);
    EXPECT_EQ(&System->GetInstance(0), loop);
    loop->Stop();
    System->Update();
    EXPECT_EQ(System->GetInstanceCount(), 0u);
}

TEST_F(SoundSystemTest, InstanceSlotsAreBounded)
{
    // Takes all 16 slots MakeSoundSystem asks for. Nothing is released or updated in between, so
    // the oneshots keep their slots and the 17th instance is refused.
    for (int i = 0; i < 16; ++i)
        Started("event:/jump01");
    SoundEventDescription* description = nullptr;
    SoundEventInstance* instance = nullptr;
    System->GetEvent("event:/jump01", description);
    EXPECT_EQ(description->CreateInstance(instance), SoundResult::TooManyInstances);
    EXPECT_EQ(instance, nullptr);
}

TEST_F(SoundSystemTest, HeardOnlyThroughAnOpenBus)
{
    struct Case
    {
        const char* Name;
        void (*Change)(SoundBus&, SoundEventInstance&);
        bool Heard;
    };
    // Each case makes one change to a setup that is otherwise heard, so a false result can come
    // only from that change. A fader at 0.2 still counts as heard; at 0 it does not.
    const Case cases[] = {
        {"as started", [](SoundBus&, SoundEventInstance&) {}, true},
        {"bus paused", [](SoundBus& bus, SoundEventInstance&) { bus.SetPaused(true); }, false},
        {"bus muted", [](SoundBus& bus, SoundEventInstance&) { bus.SetMute(true); }, false},
        {"bus faded out", [](SoundBus& bus, SoundEventInstance&) { bus.SetFaderLevel(0.0f); }, false},
        {"bus lowered", [](SoundBus& bus, SoundEventInstance&) { bus.SetFaderLevel(0.2f); }, true},
        {"instance paused", [](SoundBus&, SoundEventInstance& instance) { instance.SetPaused(true); }, false},
        {"instance silent", [](SoundBus&, SoundEventInstance& instance) { instance.SetVolume(0.0f); }, false},
        {"instance stopped", [](SoundBus&, SoundEventInstance& instance) { instance.Stop(); }, false},
    };
    for (const Case& test : cases)
    {
        SoundBus* bus = Effects();
        // The bus outlives each case, so whatever the previous one changed is undone here. The
        // instance is new every time and needs no reset.
        bus->SetPaused(false);
        bus->SetMute(false);
        bus->SetFaderLevel(1.0f);
        SoundEventInstance* instance = Started("event:/mossy title 7.5");
        test.Change(*bus, *instance);
        EXPECT_EQ(instance->IsHeard(), test.Heard) << test.Name;
        instance->Stop();
        instance->Release();
        System->Update();
    }
}

TEST_F(SoundSystemTest, UnloadingABankTakesItsEventsAndInstances)
{
    // Left playing and unreleased, so that the count of 0 below comes from unloading the bank
    // alone.
    Started("event:/mossy title 7.5");
    EXPECT_EQ(Bank->Unload(), SoundResult::Ok);
    EXPECT_EQ(System->GetInstanceCount(), 0u);
    SoundEventDescription* description = nullptr;
    EXPECT_EQ(System->GetEvent("event:/mossy title 7.5", description), SoundResult::PathNotFound);
    SoundBank* bank = nullptr;
    // Ok rather than AlreadyLoaded shows that the system has forgotten the unloaded file. Loading
    // it again also brings back the bus, so that UnloadAll has one to remove.
    EXPECT_EQ(System->LoadBankFile("game.bank", bank), SoundResult::Ok);
    EXPECT_EQ(System->UnloadAll(), SoundResult::Ok);
    EXPECT_EQ(Effects(), nullptr);
}
