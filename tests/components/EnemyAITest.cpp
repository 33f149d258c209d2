/*
 * Plays a moor with a watcher whose EnemyAI turns sightings into moods: alert at the hated player,
 * happy at a lit fire jar, calm otherwise. Sightings come either from the VisionCone as frames
 * run, or from an EntitiesSeen report that the test delivers itself with the cone switched off.
 * Listen has to run inside a playing level, before the frames or reports under test, since it
 * attaches to the entities of that level. From then on announcements land in the captured output
 * and damage in Harm, while the mood shows in the cone's colour.
 */
#include "engine/components/EnemyAI.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/UsefulObject.h"
#include "engine/components/VisionCone.h"
#include "engine/core/DamageEvent.h"
#include "engine/core/EntitiesEvent.h"
#include "engine/core/EventListener.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/levelcomponents/Light.h"
#include "tests/support/LevelFixture.h"
#include "tests/support/JsonText.h"

using VantorEngine::Color;
using VantorEngine::Entity;
using VantorEngine::Components::EnemyAI;
using VantorEngine::Components::VisionCone;

namespace
{
// A 0.5 by 0.5 box at (x, y); with a category, a useful object of it.
std::string Thing(int id, const std::string& name, float x, float y, int category = -1)
{
    std::string components = R"({"Type": 1, "Transform": {"Position": {"X": )" + std::to_string(x) + R"(, "Y": )" +
                             std::to_string(y) + R"(}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 4, "Physics": {"Mass": 1}},
        {"Type": 8, "Collision": {"Width": 0.5, "Height": 0.5}})";
    // The default of -1 leaves the UsefulObject out altogether, while 0 and above are taken as
    // categories.
    if (category >= 0)
        components += R"(, {"Type": 4294967296, "UsefulObject": {"Category": )" + std::to_string(category) + "}}";
    return R"({"Entity": {"ID": )" + std::to_string(id) + R"(, "Name": ")" + name + R"(", "Components": [)" +
           components + "]}}";
}

// A watcher at the origin looking along +x (radius 4, a quarter turn wide)
// that hates the player and likes fire jars; the player ahead of it, low,
// and a fire jar where the test puts it.
std::string Moor(float jarX)
{
    // The cone reaches 45 degrees to either side. The player at (2, -0.5) lies about 14 degrees
    // off the axis and 2.06 away, so it is in view. A jar at x 2 mirrors that place above the axis
    // and is in view too, while one at x -5 is behind the watcher and out of reach. No liked name
    // is given, so the jar can please only by its category 2.
    return R"({"State": {"Name": "Moor", "Entities": [
    {"Entity": {"ID": 1, "Name": "Watcher", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
        {"Type": 32768, "VisionCone": {"Active": true, "Visible": true, "Radius": 4,
            "Direction": {"X": 1, "Y": 0}, "Angle": 1.5707964}},
        {"Type": 65536, "EnemyAI": {"HatedEntityName": "Player", "HatedSeenSound": "owl_alert01",
            "LikedSeenSound": "owl_happy01",
            "NoDetectionColor": {"Color": {"R": 0, "G": 1, "B": 0, "A": 0.3}},
            "DetectionColor": {"Color": {"R": 1, "G": 0, "B": 0, "A": 0.3}},
            "HappyColor": {"Color": {"R": 0, "G": 0, "B": 1, "A": 0.3}}}}]}},
    )" + Thing(2, "Player", 2, -0.5f) + ",\n" + Thing(3, "Jar", jarX, 0.5f, 2) + "]}}";
}

// These must match the numbers that Moor gives its entities. Tests that add another entity use 4.
constexpr VantorEngine::EntityID PlayerID = 2;
constexpr VantorEngine::EntityID JarID = 3;

// Lighting that leaves one entity in the dark.
class DarkFor : public VantorEngine::LevelComponents::Light
{
public:
    DarkFor(VantorEngine::State& owner, std::string name) : Light(owner, Color()), Name(std::move(name)) {}
    // Answers by name alone, so every entity bearing the name is dark and all others count as lit,
    // wherever they stand.
    bool IsLit(const Entity* entity) const override { return entity->GetName() != Name; }

private:
    std::string Name;
};

class EnemyAITest : public Testing::LevelFixture<>
{
protected:
    EnemyAITest() { SetFrameTime(0.25); }

    ~EnemyAITest() override
    {
        // The listeners hold this fixture's address and write to Harm, so they are taken off
        // before Harm is destroyed. The engine belongs to the base class and is still there while
        // this destructor runs, unless none was made.
        if (Engine)
            Engine->GetEventDispatcher().ReceiverDestroyed(this);
    }

    // Prints what the watcher announces to itself, and keeps the harm every
    // entity receives.
    void Listen()
    {
        Harm.clear();
        VantorEngine::Modules::EventDispatcher& events = Engine->GetEventDispatcher();
        // Printing the event's name puts announcements into the same output as the sounds, so
        // Announced can check the order of both together.
        auto announce = [](const VantorEngine::Event* event) { VantorEngine::Log::Line(event->EventName); };
        for (const char* news : {"ObjectSeen", "ObjectNotSeen"})
            events.Attach(news, VantorEngine::EventListener(nullptr, this, announce, &Named("Watcher")));
        for (Entity* entity : Current().GetEntities())
        {
            // Copied into the listener, so each record names the entity that was hurt without
            // looking at the entity again. Entities added to the level after Listen are not heard.
            const VantorEngine::EntityID id = entity->GetID();
            auto harm = [this, id](const VantorEngine::Event* event) {
                // The cast relies on each event sent under this name being a DamageEvent.
                Harm.push_back({id, static_cast<const VantorEngine::DamageEvent*>(event)->Damage});
            };
            events.Attach("DamageEvent", VantorEngine::EventListener(nullptr, this, harm, entity));
        }
    }

    // The sounds and announcements printed since the last clear.
    std::vector<std::string> Announced() const
    {
        std::vector<std::string> told;
        for (const std::string& line : Output.Lines())
        {
            // A search from the back that may start only at position 0 tests whether the line
            // begins with the text. Sounds print as "event:/" and a name, announcements as
            // "ObjectSeen" or "ObjectNotSeen", and other output is passed over.
            if (line.rfind("event:/", 0) == 0 || line.rfind("Object", 0) == 0)
                told.push_back(line);
        }
        return told;
    }

    // Stands in for the cone's own report, so a test can choose which entities are seen and in
    // which order, whatever the geometry. The tests using it switch the cone off first, so that it
    // cannot send a sighting of its own.
    void Report(const std::vector<VantorEngine::EntityID>& ids)
    {
        VantorEngine::EntitiesEvent report("EntitiesSeen");
        report.Entities = ids;
        Deliver(report, "Watcher");
    }

    Color ConeColor() { return ComponentOf<VisionCone>("Watcher").IndicatorColor; }

    // Gives 0 both for an entity never hurt and for one hurt by 0. Tests that must tell these
    // apart look at Harm itself.
    float HarmTo(VantorEngine::EntityID id) const
    {
        float total = 0.0f;
        for (const auto& [target, damage] : Harm)
            total += target == id ? damage : 0.0f;
        return total;
    }

    std::vector<std::pair<VantorEngine::EntityID, float>> Harm;
};

// The colour parts are whole numbers and compare exactly. The alpha of 0.3 has no exact binary
// form, so it is allowed a rounding difference.
void ExpectColor(const Color& actual, float r, float g, float b, float a)
{
    EXPECT_EQ(actual.GetR(), r);
    EXPECT_EQ(actual.GetG(), g);
    EXPECT_EQ(actual.GetB(), b);
    EXPECT_FLOAT_EQ(actual.GetA(), a);
}
}

TEST_F(EnemyAITest, SightingThePlayerSoundsTheAlarmAndHurtsItByTheFrameTime)
{
    Play(Moor(-5), [this] {
        Listen();
        Output.Clear();
        Frame();
        EXPECT_EQ(Announced(), (std::vector<std::string>{"event:/owl_alert01", "ObjectSeen"}));
        ExpectColor(ConeColor(), 1, 0, 0, 0.3f);

        // One second of sight at 0.25 s a frame, the first frame included.
        Output.Clear();
        Frames(3);
        EXPECT_TRUE(Announced().empty());
        // Four entries for four frames show that harm comes once a frame, and that nobody but the
        // player was hurt, as Harm covers every entity. Together they make 4 * 0.25 = 1.
        EXPECT_EQ(Harm.size(), 4u);
        EXPECT_FLOAT_EQ(HarmTo(PlayerID), 1.0f);
    });
}

// Harm over time comes by the step that motion takes: a frame of seconds (a
// stall while the watcher sees the fox) hurts as a quarter second does.
TEST_F(EnemyAITest, AStalledFrameHurtsAsAQuarterSecondDoes)
{
    struct Case
    {
        double FrameTime;
        float Harm;
    };
    // Harm equals the frame time up to 0.25 and stays there, so 5 and 18 seconds give the same.
    // The player remains in sight from case to case, so each frame hurts anew and Harm is emptied
    // before it.
    const Case cases[] = {{0.1, 0.1f}, {0.25, 0.25f}, {5.0, 0.25f}, {18.0, 0.25f}};
    Play(Moor(-5), [&] {
        Listen();
        for (const Case& c : cases)
        {
            SetFrameTime(c.FrameTime);
            Harm.clear();
            Frame();
            EXPECT_FLOAT_EQ(HarmTo(PlayerID), c.Harm) << "a frame of " << c.FrameTime << " s";
        }
    });
}

TEST_F(EnemyAITest, ALitFireJarBesideThePlayerMakesTheWatcherHappyAndHarmless)
{
    Play(Moor(2), [this] {
        Listen();
        Output.Clear();
        // The second frame shows that an unchanged mood is not announced again.
        Frames(2);
        EXPECT_EQ(Announced(), (std::vector<std::string>{"event:/owl_happy01", "ObjectSeen"}));
        ExpectColor(ConeColor(), 0, 0, 1, 0.3f);
        EXPECT_TRUE(Harm.empty());
    });
}

TEST_F(EnemyAITest, AnUnlitPlayerIsNotSeen)
{
    Play(Moor(-5), [this] {
        // The darkness is added before the first frame, so the player standing in the cone is
        // never reported lit and the colour remains the one for no detection.
        Current().AddLevelComponent(std::make_unique<DarkFor>(Current(), "Player"));
        Listen();
        Output.Clear();
        Frames(2);
        EXPECT_TRUE(Announced().empty());
        EXPECT_TRUE(Harm.empty());
        ExpectColor(ConeColor(), 0, 1, 0, 0.3f);
    });
}

TEST_F(EnemyAITest, AnUnlitFireJarDoesNotDistractAndIsNoPlayerEither)
{
    Play(Moor(2), [this] {
        Current().AddLevelComponent(std::make_unique<DarkFor>(Current(), "Jar"));
        Listen();
        Frame();
        // Jar and player are both in the cone. With the jar dark only the player counts, so one
        // frame gives the alert colour and 0.25 of harm.
        ExpectColor(ConeColor(), 1, 0, 0, 0.3f);
        EXPECT_FLOAT_EQ(HarmTo(PlayerID), 0.25f);
    });
}

TEST_F(EnemyAITest, EveryChangeOfMoodIsAnnouncedOnce)
{
    struct Step
    {
        const char* Mood;
        std::vector<VantorEngine::EntityID> Seen;
        std::vector<std::string> Announced;
        float Harm;
    };
    // The rows build on one another, since what is announced depends on the mood before. Going
    // from happy to alert tells only that the liked object is gone, without the alarm. Swapping
    // the order of the seen entities changes nothing. The last row reports a number that no entity
    // has, which counts as seeing nothing and ends the happy mood.
    const Step steps[] = {
        {"calm", {}, {}, 0},
        {"alert", {PlayerID}, {"event:/owl_alert01", "ObjectSeen"}, 0.25f},
        {"alert", {PlayerID}, {}, 0.25f},
        {"happy", {PlayerID, JarID}, {"event:/owl_happy01", "ObjectSeen"}, 0},
        {"happy", {JarID, PlayerID}, {}, 0},
        {"alert", {PlayerID}, {"ObjectNotSeen"}, 0.25f},
        {"calm", {}, {"ObjectNotSeen"}, 0},
        {"happy", {JarID}, {"event:/owl_happy01", "ObjectSeen"}, 0},
        {"calm", {12345}, {"ObjectNotSeen"}, 0},
    };
    Play(Moor(2), [&] {
        ComponentOf<VisionCone>("Watcher").Active = false;
        Listen();
        int index = 0;
        for (const Step& step : steps)
        {
            SCOPED_TRACE(std::to_string(index++) + " " + step.Mood);
            Output.Clear();
            Harm.clear();
            Report(step.Seen);
            EXPECT_EQ(Announced(), step.Announced);
            EXPECT_FLOAT_EQ(HarmTo(PlayerID), step.Harm);
        }
    });
}

TEST_F(EnemyAITest, OfSeveralEntitiesBearingTheHatedNameOnlyTheLastIsHarmed)
{
    std::string level = Moor(-5);
    // The last "]}}" of the text closes the list of entities, so the new one lands inside that
    // list, after the jar.
    level.insert(level.rfind("]}}"), ",\n" + Thing(4, "Player", 3, -0.5f));
    Play(level, [this] {
        ComponentOf<VisionCone>("Watcher").Active = false;
        Listen();
        // The report names 4 first although it stands last in the level, so the expected harm to
        // PlayerID shows that the order of the report decides.
        Report({4, PlayerID});
        EXPECT_EQ(Harm, (std::vector<std::pair<VantorEngine::EntityID, float>>{{PlayerID, 0.25f}}));
    });
}

TEST_F(EnemyAITest, AUsefulObjectBearingTheHatedNameIsHatedUnlessItIsAFireJar)
{
    struct Case
    {
        int Category;
        float Harm;
        const char* Mood;
    };
    // Both objects bear the hated name and differ only in category. At 1 the name decides and a
    // report costs 0.25, while at 2 the fire jar wins and there is no harm.
    for (const Case& c : {Case{1, 0.25f, "alert"}, Case{2, 0.0f, "happy"}})
    {
        SCOPED_TRACE(c.Mood);
        std::string level = Moor(-5);
        level.insert(level.rfind("]}}"), ",\n" + Thing(4, "Player", 3, -0.5f, c.Category));
        Play(level, [&] {
            ComponentOf<VisionCone>("Watcher").Active = false;
            Listen();
            Report({4});
            EXPECT_FLOAT_EQ(HarmTo(4), c.Harm);
        });
    }
}

TEST(EnemyAIStorage, StoresEveryFieldAndReadsItBack)
{
    Testing::CapturedOutput output;
    Entity owner("", true);
    // The three colours carry different alphas, so a mix-up between them while storing or reading
    // would show. The value 0.75 checked at the end belongs to the third, HappyColor.
    EnemyAI stored(owner, false, Color(0, 1, 0, 0.25f), Color(1, 0, 0, 0.5f), Color(0, 0, 1, 0.75f), 2.5f, "Player",
                   "Jar", "owl_alert01", "owl_happy01");
    VantorEngine::Serializer element;
    stored.Serialize(element);
    const std::vector<std::string> keys = {"Active",         "DetectionColor",  "DetectionDelay", "HappyColor",
                                           "HatedEntityName", "HatedSeenSound", "LikedEntityName", "LikedSeenSound",
                                           "NoDetectionColor", "Type"};
    EXPECT_EQ(element.GetChild("EnemyAI").GetMemberNames(), keys);

    // Starts from values unlike the stored ones, with Active true against false and empty names,
    // so equal texts can come only from what Deserialize read.
    EnemyAI read(owner, true, Color(), Color(), Color(), 0, "", "", "", "");
    read.Deserialize(element);
    VantorEngine::Serializer again;
    read.Serialize(again);
    EXPECT_EQ(Testing::JsonText(again), Testing::JsonText(element));
    EXPECT_FLOAT_EQ(read.HappyColor.GetA(), 0.75f);
    EXPECT_EQ(read.LikedSeenSound, "owl_happy01");
}
