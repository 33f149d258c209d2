/*
 * Builds SoundManager over small text banks in a temporary folder and checks its return values,
 * its printed lines and the state of the buses and event instances behind it. The manager reads
 * its banks while it is constructed, so the files must be in place first; whether the output
 * capture starts before or after decides if construction messages count. Instances that are
 * released or stopped remain in the system until Update, so counts are compared around that call.
 * The last test leaves the small banks behind and checks the shipped sounds against the names used
 * by the game's data and code.
 */
#include "engine/modules/SoundManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <json/json.h>

#include "tests/platform/SoundTesting.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/TemporaryFolder.h"

using VantorEngine::Modules::SoundManager;
using VantorEngine::Platform::SoundBank;
using VantorEngine::Platform::SoundBus;
using VantorEngine::Platform::SoundEventDescription;
using VantorEngine::Platform::SoundEventInstance;
using VantorEngine::Platform::SoundResult;

namespace
{
// A bank is plain text with one definition per line. A bus line names a bus, while oneshot and
// loop lines give the bus first and then the event that plays through it.
const char* const MasterBank = "bus Background\n"
                               "bus Effects\n"
                               "bus Menus\n"
                               "oneshot Menus menu_select01\n"
                               "loop Background ambience_wind01\n";
// What the failure codes print.
const std::string NoFile = "2 (file not found)";
const std::string Undefined = "5 (no loaded bank defines it)";
const std::string NotABank = "3 (not a bank file)";

class SoundManagerTest : public ::testing::Test
{
protected:
    // The manager is made in the body and not as an initializer, because the files have to exist
    // before it reads them. Clearing afterwards leaves the tests with only their own lines.
    SoundManagerTest()
    {
        Folder.WriteFile("sounds/Master Bank.bank", MasterBank);
        Folder.WriteFile("sounds/Master Bank.strings.bank", "");
        Sound = std::make_unique<SoundManager>();
        Output.Clear();
    }

    // Takes the bare name and adds the bus:/ prefix. The system must exist, so this cannot be used
    // after ShutDown.
    SoundBus& Bus(const std::string& name) const { return Testing::GetBus(*Sound->GetSystem(), "bus:/" + name); }

    // Also counts instances that are released or stopped but not yet dropped by Update.
    std::size_t LiveInstances() const { return Sound->GetSystem()->GetInstanceCount(); }
    const SoundEventInstance& Instance(std::size_t index) const { return Sound->GetSystem()->GetInstance(index); }

    Testing::TemporaryFolder Folder;
    Testing::CapturedOutput Output;
    // Declared last and therefore destroyed first, while the folder and the output capture still
    // exist.
    std::unique_ptr<SoundManager> Sound;
};
}

TEST(SoundManagerBanks, MissingFilesAreReportedAndConstructionFinishes)
{
    struct Case
    {
        // No value means the file is not written at all; an empty string means it exists without
        // content.
        std::optional<std::string> Master;
        std::optional<std::string> Strings;
        std::vector<std::string> Lines;
        // What MuteAll reads back: only the buses found are muted.
        std::pair<bool, bool> Muted;
    };
    // Each failed step prints a code line and then what failed, and the next step is still tried.
    // A missing strings file costs nothing more, while a missing master bank also costs all three
    // buses. The oversized bank has 2 << 20 = 2097152 bytes, twice the limit of 1048576 named in
    // its message, and is refused as a whole.
    const Case cases[] = {
        {MasterBank, "", {}, {true, true}},
        {MasterBank, std::nullopt, {NoFile, "Failed to load master strings file."}, {true, true}},
        {"bus Background\n",
         "",
         {Undefined, "Failed to get effects bus.", Undefined, "Failed to get menus bus."},
         {true, false}},
        {std::nullopt,
         std::nullopt,
         {NoFile, "Failed to load master bankfile.", NoFile, "Failed to load master strings file.", Undefined,
          "Failed to get background bus.", Undefined, "Failed to get effects bus.", Undefined,
          "Failed to get menus bus."},
         {false, false}},
        // A line the bank does not know costs only that line.
        {"bus Background\nhello world\nbus Effects\nbus Menus\n",
         "",
         {"Sound bank \"sounds/Master Bank.bank\", line 2: skipped, not a definition"},
         {true, true}},
        {std::string(2 << 20, '#'),
         "",
         {"Sound bank \"sounds/Master Bank.bank\": larger than 1048576 bytes", NotABank,
          "Failed to load master bankfile.", Undefined,
          "Failed to get background bus.", Undefined, "Failed to get effects bus.", Undefined,
          "Failed to get menus bus."},
         {false, false}},
    };
    for (const Case& test : cases)
    {
        Testing::TemporaryFolder folder;
        if (test.Master)
            folder.WriteFile("sounds/Master Bank.bank", *test.Master);
        if (test.Strings)
            folder.WriteFile("sounds/Master Bank.strings.bank", *test.Strings);
        // Started before the manager, since the lines under test are printed by its constructor.
        Testing::CapturedOutput output;
        SoundManager sound;
        EXPECT_EQ(output.Lines(), test.Lines);
        // Bus operations on buses that were not found do nothing.
        sound.MuteAll();
        sound.PauseAll();
        sound.SetBackgroundVolume(0.2f);
        // The pair holds background and effects, in that order; menus are not part of it. With
        // only the background bus defined, MuteAll reads back as true and false.
        EXPECT_EQ(sound.GetGameBusesMuted(), test.Muted);
    }
}

TEST(SoundManagerBanks, ABankThatIsNoFileIsNamedWithWhy)
{
    struct Case
    {
        // Puts something other than a regular file at the path of the master bank. It returns
        // nothing because ASSERT_EQ, used for the pipe, needs a void function.
        std::function<void()> Make;
        std::string Why;
    };
    const std::string path = "sounds/Master Bank.bank";
    const Case cases[] = {
        {[&path] { std::filesystem::create_directories(path); }, "not a regular file but a folder"},
        {[&path] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "not a regular file but a pipe"},
        {[&path] { std::filesystem::create_symlink("/dev/zero", path); }, "not a regular file but a character device"},
    };
    for (const Case& test : cases)
    {
        Testing::TemporaryFolder folder;
        // Written before Make runs, because this also creates the sounds folder in which the pipe
        // and the link are placed.
        folder.WriteFile("sounds/Master Bank.strings.bank", "");
        test.Make();
        Testing::CapturedOutput output;
        SoundManager sound;
        const std::vector<std::string> lines = output.Lines();
        // Stops the test before the range below could reach past the end. More lines may follow,
        // since without the master bank the buses are missing too.
        ASSERT_GE(lines.size(), 3u) << test.Why;
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
                  (std::vector<std::string>{"Sound bank \"" + path + "\": " + test.Why, NotABank,
                                            "Failed to load master bankfile."}));
    }
}

TEST_F(SoundManagerTest, UnknownEventIsReportedAndNothingIsKept)
{
    struct Case
    {
        std::string Name;
    };
    // The empty name is not treated specially: it is looked up as event:/ and fails like any other
    // unknown name.
    for (const Case& test : {Case{"nowhere01"}, Case{""}})
    {
        Output.Clear();
        EXPECT_FALSE(Sound->PlayEvent(test.Name));
        // The path is printed for every play, found or not. The second line gives the reason and
        // the banks that were read.
        EXPECT_EQ(Output.Lines(), (std::vector<std::string>{"event:/" + test.Name,
                                                             "No loaded bank defines event:/" + test.Name +
                                                                 " (banks read: sounds/Master Bank.bank, "
                                                                 "sounds/Master Bank.strings.bank)"}));
        EXPECT_EQ(LiveInstances(), 0u);
        // Stopping a name that holds no instance counts as success.
        EXPECT_TRUE(Sound->StopEvent(test.Name));
    }
}

// A broken bank names each event it lacks once, with the bank that failed,
// however often the event is played.
TEST(SoundManagerBanks, AnEventABrokenBankLacksIsNamedOnceOverManyPlays)
{
    struct Case
    {
        const char* Name;
        std::function<void()> Break;
        std::string Why;
    };
    const std::string path = "sounds/Master Bank.bank";
    // The first row cuts the file where "oneshot" begins, after 15 + 12 + 10 = 37 bytes. The three
    // bus lines survive, so the bank still reads well and merely lacks its events. In the other
    // two rows it cannot be read, and the reason given changes accordingly.
    const Case cases[] = {
        {"cut short", [&path] { std::filesystem::resize_file(path, std::string(MasterBank).find("oneshot")); },
         "banks read: sounds/Master Bank.bank, sounds/Master Bank.strings.bank"},
        {"missing", [&path] { std::filesystem::remove(path); }, path + " could not be read: file not found"},
        {"a folder",
         [&path] {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         },
         path + " could not be read: not a bank file"},
    };
    for (const Case& test : cases)
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile(path, MasterBank);
        folder.WriteFile("sounds/Master Bank.strings.bank", "");
        test.Break();
        SoundManager sound;
        // Started after the manager, so the complaints made while it was constructed stay out of
        // the count.
        Testing::CapturedOutput output;
        for (int play = 0; play < 40; ++play)
        {
            EXPECT_FALSE(sound.PlayEvent("menu_select01"));
            // No bank ever defined this event, not even the intact one. It is played in turn with
            // the other to show that each name is remembered on its own.
            sound.PlayEvent("missing01");
        }
        const std::vector<std::string> lines = output.Lines();
        for (const std::string& event : std::vector<std::string>{"menu_select01", "missing01"})
        {
            const std::string named = "No loaded bank defines event:/" + event + " (" + test.Why + ")";
            EXPECT_EQ(std::count(lines.begin(), lines.end(), named), 1) << test.Name << "\n" << output.Text();
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "event:/" + event), 40) << test.Name;
        }
        // Two events played 40 times print 80 path lines, and one reason for each event makes 82.
        // Any further line would be a repeated reason.
        EXPECT_EQ(lines.size(), 82u) << test.Name << "\n" << output.Text();
    }
}

TEST_F(SoundManagerTest, OneShotInstancesAreLetGoAtOnce)
{
    EXPECT_TRUE(Sound->PlayEvent("menu_select01"));
    EXPECT_TRUE(Sound->PlayEvent("menu_select01"));
    EXPECT_EQ(Output.Lines(), (std::vector<std::string>{"event:/menu_select01", "event:/menu_select01"}));
    // Both are released by now and still counted, because only Update drops them.
    ASSERT_EQ(LiveInstances(), 2u);
    EXPECT_TRUE(Instance(0).IsReleased());
    EXPECT_TRUE(Instance(1).IsPlaying());
    // Name operations never reach a one-shot.
    Sound->SetEventVolume(0.2f, "menu_select01");
    // The manager keeps no one-shot under its name, so these calls find nothing to change.
    // StopEvent still reports success, as it does for an unknown name.
    Sound->PauseEvent("menu_select01");
    EXPECT_TRUE(Sound->StopEvent("menu_select01"));
    EXPECT_EQ(Instance(1).GetVolume(), 1.0f);
    EXPECT_FALSE(Instance(1).IsPaused());
    Sound->Update();
    EXPECT_EQ(LiveInstances(), 0u);
}

TEST_F(SoundManagerTest, LoopingInstanceIsKeptUntilStopped)
{
    EXPECT_TRUE(Sound->PlayEvent("ambience_wind01"));
    ASSERT_EQ(LiveInstances(), 1u);
    // This reference is used only up to the Update below, which drops the instance.
    const SoundEventInstance& kept = Instance(0);
    EXPECT_FALSE(kept.IsReleased());
    Sound->PauseEvent("ambience_wind01");
    EXPECT_TRUE(kept.IsPaused());
    Sound->ResumeEvent("ambience_wind01");
    EXPECT_FALSE(kept.IsPaused());
    Sound->SetEventVolume(0.5f, "ambience_wind01");
    EXPECT_EQ(kept.GetVolume(), 0.5f);
    EXPECT_TRUE(Sound->StopEvent("ambience_wind01"));
    // Stopping ends the playing at once, but the instance is still there to be asked until Update
    // removes it.
    EXPECT_FALSE(kept.IsPlaying());
    Sound->Update();
    EXPECT_EQ(LiveInstances(), 0u);
    EXPECT_TRUE(Sound->StopEvent("ambience_wind01"));
}

TEST_F(SoundManagerTest, SecondLoopUnderAHeldNameDoesNotPlayOn)
{
    Sound->PlayEvent("ambience_wind01");
    // Playing a name that is already held succeeds as well, yet only one instance may be left
    // after Update. A second one would loop on where no call by name could reach it.
    EXPECT_TRUE(Sound->PlayEvent("ambience_wind01"));
    Sound->Update();
    ASSERT_EQ(LiveInstances(), 1u);
    Sound->SetEventVolume(0.3f, "ambience_wind01");
    // The instance that is left must be the one held under the name, or the volume would not
    // arrive.
    EXPECT_EQ(Instance(0).GetVolume(), 0.3f);
    Sound->StopEvent("ambience_wind01");
    Sound->Update();
    EXPECT_EQ(LiveInstances(), 0u);
}

TEST_F(SoundManagerTest, MutesReadBackAsTheAudioOptionModes)
{
    struct Case
    {
        void (SoundManager::*Apply)();
        std::pair<bool, bool> Muted;
        bool MenusMuted;
    };
    // The pairs are background and effects. Game buses means exactly these two, so MuteGameBuses
    // leaves menus audible, and MuteMenus alone reads back as nothing muted.
    const Case cases[] = {
        {&SoundManager::MuteBackground, {true, false}, false},
        {&SoundManager::MuteAll, {true, true}, true},
        {&SoundManager::UnmuteAll, {false, false}, false},
        {&SoundManager::MuteGameBuses, {true, true}, false},
        {&SoundManager::MuteEffects, {false, true}, false},
        {&SoundManager::MuteMenus, {false, false}, true},
    };
    for (const Case& test : cases)
    {
        // Every row starts from no mutes; otherwise the menus muted by one row would still be
        // muted in the next.
        Sound->UnmuteAll();
        (Sound.get()->*test.Apply)();
        EXPECT_EQ(Sound->GetGameBusesMuted(), test.Muted);
        EXPECT_EQ(Bus("Menus").IsMuted(), test.MenusMuted);
    }
}

TEST_F(SoundManagerTest, PausingAndFadingBuses)
{
    // Muted before the pause to show that pausing, muting and fading are separate: ResumeAll must
    // lift the pause and leave the mute and the levels as they were.
    Sound->MuteBackground();
    Sound->SetBackgroundVolume(0.2f);
    Sound->SetEffectsVolume(0.2f);
    Sound->PauseAll();
    for (const char* name : {"Background", "Effects", "Menus"})
        EXPECT_TRUE(Bus(name).IsPaused()) << name;
    Sound->ResumeAll();
    for (const char* name : {"Background", "Effects", "Menus"})
        EXPECT_FALSE(Bus(name).IsPaused()) << name;
    EXPECT_TRUE(Bus("Background").IsMuted());
    EXPECT_EQ(Bus("Background").GetFaderLevel(), 0.2f);
    EXPECT_EQ(Bus("Effects").GetFaderLevel(), 0.2f);
    // Nothing has set the menus level yet, so it is still at the full 1.0.
    EXPECT_EQ(Bus("Menus").GetFaderLevel(), 1.0f);
    // Sets background and effects together, replacing the 0.2 both had before, and leaves menus to
    // its own call.
    Sound->SetGameBusesVolume(0.7f);
    Sound->SetMenusVolume(0.5f);
    EXPECT_EQ(Bus("Background").GetFaderLevel(), 0.7f);
    EXPECT_EQ(Bus("Effects").GetFaderLevel(), 0.7f);
    EXPECT_EQ(Bus("Menus").GetFaderLevel(), 0.5f);
}

TEST_F(SoundManagerTest, PausedBusSilencesItsLoop)
{
    Sound->PlayEvent("ambience_wind01");
    const SoundEventInstance& wind = Instance(0);
    EXPECT_TRUE(wind.IsHeard());
    // The loop plays through Background, one of the two game buses. Pausing the bus is enough to
    // silence it, without any call that names the event.
    Sound->PauseGameBuses();
    EXPECT_FALSE(wind.IsHeard());
    Sound->ResumeGameBuses();
    EXPECT_TRUE(wind.IsHeard());
}

TEST_F(SoundManagerTest, EventNamesComeFromTheGuidList)
{
    // Without a GUIDs.txt the list is empty and not an error. The file is written only after the
    // manager was built, so the names must be read when they are asked for.
    EXPECT_TRUE(Sound->GetEventNames().empty());
    // The bus line is left out and the carriage returns are cut off. A name runs from the first
    // event:/ to the end of the line, so spaces stay in it, and the third line gives "a event:/b"
    // as one name.
    Folder.WriteFile("sounds/GUIDs.txt", "{1} bus:/Menus\r\n{2} event:/mossy title 7.5\r\n{3} event:/a event:/b\n");
    EXPECT_EQ(Sound->GetEventNames(), (std::vector<std::string>{"mossy title 7.5", "a event:/b"}));
}

TEST_F(SoundManagerTest, ShutDownLeavesAManagerThatPlaysNothing)
{
    Sound->PlayEvent("ambience_wind01");
    Sound->ShutDown();
    // There is no system any more, so the fixture's helpers, which go through it, must not be used
    // from here on.
    EXPECT_EQ(Sound->GetSystem(), nullptr);
    Output.Clear();
    EXPECT_FALSE(Sound->PlayEvent("ambience_wind01"));
    EXPECT_EQ(Output.Lines(), (std::vector<std::string>{"event:/ambience_wind01",
                                                         "7 (no sound system, or the instance was released)", "NOT OK"}));
    // Calls without a sound system have to return quietly, and StopEvent again counts a name that
    // is not held as success.
    Sound->MuteAll();
    Sound->Update();
    EXPECT_TRUE(Sound->StopEvent("ambience_wind01"));
}

namespace
{
// Every key under which level and blueprint files name a sound event.
const std::set<std::string> SoundKeys = {"startSound",   "MusicName",      "JumpSound",          "LandSound",
                                         "WalkSound",    "ActivateSound",  "LikedSeenSound",     "HatedSeenSound",
                                         "ScaleSound",   "RumbleSound",    "TransformModeSound", "Music",
                                         "TriggerSoundName"};

// Walks objects and arrays to any depth and adds the text found under a sound key. Other values
// end the recursion, and the set folds repeated names into one.
void CollectSoundNames(const Json::Value& value, std::set<std::string>& names)
{
    if (value.isObject())
        for (const std::string& key : value.getMemberNames())
        {
            const Json::Value& member = value[key];
            // The type is tested before asString, which throws for objects and arrays. Empty text
            // means that no sound is named.
            if (SoundKeys.count(key) && member.isString() && !member.asString().empty())
                names.insert(member.asString());
            CollectSoundNames(member, names);
        }
    else if (value.isArray())
        for (const Json::Value& element : value)
            CollectSoundNames(element, names);
}

// The sound events named in every JSON file the game ships, blueprints
// included.
std::set<std::string> SoundNamesInShippedData(const std::string& assets)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets))
    {
        // Blueprints are JSON files without an extension.
        const bool blueprint = entry.path().parent_path().filename() == "blueprints";
        // The blueprints folder is itself an entry, but its parent has another name, so it is
        // skipped here and only its contents are parsed.
        if (entry.path().extension() != ".json" && !blueprint)
            continue;
        std::ifstream file(entry.path());
        Json::Value root;
        std::string errors;
        // A file that does not parse fails the test without ending the walk. The ASSERT form would
        // not compile here, since it cannot return from a function that has a result.
        EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), file, &root, &errors)) << entry.path();
        CollectSoundNames(root, names);
    }
    return names;
}
}

TEST(ShippedSounds, EveryEventTheGameNamesIsDefinedAndItsSoundDecodes)
{
    struct Case
    {
        const char* Name;
        const char* Bus;
        bool OneShot;
    };
    // The names fixed in the game's code, and how the game uses them.
    const Case named[] = {
        {"mossy title 7.5", "bus:/Background", false},
        {"ambience_wind01", "bus:/Background", false},
        {"ambience_forest_night01", "bus:/Background", false},
        {"character_fox_death01", "bus:/Effects", true},
        {"character_fox_throw_item01", "bus:/Effects", true},
        {"item_balloon_pickup01", "bus:/Effects", true},
        {"item_jar_pickup01", "bus:/Effects", true},
        {"event_checkpoint_ignite01", "bus:/Effects", true},
        {"event_earthquake_cave01", "bus:/Effects", true},
        {"menu_move01", "bus:/Menus", true},
        {"menu_select01", "bus:/Menus", true},
    };
    // The path comes from a macro set by the build, which finds the assets wherever the test is
    // run.
    const std::string assets = std::string(QUIETMOOR_SOURCE_DIR) + "/assets";
    Testing::TemporaryFolder folder;
    // The manager opens sounds/ relative to the current directory, so the shipped sounds are
    // copied into the temporary folder before it is built.
    std::filesystem::copy(assets + "/sounds", folder.Path() + "/sounds", std::filesystem::copy_options::recursive);
    Testing::DiskAudio audio(folder.Path() + "/output.raw");
    Testing::CapturedOutput output;
    SoundManager sound;
    // Missing banks and buses print lines during construction, so empty output means none of them
    // failed.
    EXPECT_EQ(output.Text(), "") << "every bank, bus and sound file loads";

    // The bank is read a second time on its own, because its list of definitions shows which
    // events exist.
    SoundBank bank(*sound.GetSystem(), "sounds/Master Bank.bank");
    ASSERT_EQ(bank.Read(), SoundResult::Ok);
    std::set<std::string> defined;
    for (const SoundBank::EventDefinition& event : bank.GetEvents())
        defined.insert(event.Path.substr(std::string("event:/").size()));
    const std::vector<std::string> listed = sound.GetEventNames();
    // Compared as sets, so the order of lines in GUIDs.txt does not matter.
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), defined) << "GUIDs.txt lists the bank's events";

    std::set<std::string> used = SoundNamesInShippedData(assets);
    for (const Case& test : named)
    {
        SoundEventDescription* description = nullptr;
        // Stops the test on failure, because the description is still null then and is read right
        // below.
        ASSERT_EQ(sound.GetSystem()->GetEvent(std::string("event:/") + test.Name, description), SoundResult::Ok)
            << test.Name;
        EXPECT_EQ(description->GetBusPath(), test.Bus) << test.Name;
        EXPECT_EQ(description->IsOneshot(), test.OneShot) << test.Name;
        // The names fixed in code join those from the data files, so the check below covers both.
        used.insert(test.Name);
    }
    for (const std::string& name : used)
        EXPECT_TRUE(defined.count(name)) << name << " is named by the game but not in the bank";
    // Goes through all events in the bank, including those the game does not name, so an unused
    // event with a broken sound fails as well.
    for (const std::string& name : defined)
    {
        SoundEventDescription* description = nullptr;
        ASSERT_EQ(sound.GetSystem()->GetEvent("event:/" + name, description), SoundResult::Ok) << name;
        EXPECT_NE(description->GetSample(), nullptr) << name << " has a sound that decodes";
        EXPECT_NE(description->GetBus(), nullptr) << name << " plays through a bus the bank defines";
    }
}
