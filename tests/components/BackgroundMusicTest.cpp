/*
 * Tests when background music starts and stops, by counting playing instances and reading the
 * printed lines. Constructing the component prints its music name, the first update starts the
 * sound, and destroying the component stops it. MusicState puts this into a screen's life, while
 * the other tests use entities directly.
 */
#include "engine/components/BackgroundMusic.h"

#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "tests/components/SoundComponentFixture.h"

using VantorEngine::Entity;
using VantorEngine::Serializer;
using VantorEngine::Components::BackgroundMusic;

namespace
{
// A screen whose end deletes its entities, as every screen's does.
class MusicState : public VantorEngine::State
{
public:
    explicit MusicState(const std::string& music) : State("Music"), Music(music) {}
    void Load() override {}
    void Initialize() override
    {
        Entity* entity = AddEntity("BackgroundMusic");
        entity->AddComponent(std::make_unique<BackgroundMusic>(*entity, Music));
    }
    void Update() override { UpdateAll(); }
    // Deleting the entities destroys the music component, and that is what ends the sound.
    void Deinitialize() override { DeleteAllEntities(); }
    void Unload() override {}

private:
    std::string Music;
};

using BackgroundMusicTest = Testing::SoundComponentFixture;
}

TEST_F(BackgroundMusicTest, StartsOnFirstUpdateAndStopsWhenItsStateEnds)
{
    MusicState title("ambience_wind01");
    MusicState next("ambience_wind01");
    title.Initialize();
    // The name is printed on construction, before anything plays.
    EXPECT_EQ(Output.Lines(), (std::vector<std::string>{"ambience_wind01"}));
    EXPECT_EQ(Playing("ambience_wind01"), 0);
    title.Update();
    // The second update must not start another instance, so the count below stays at 1.
    title.Update();
    EXPECT_EQ(Playing("ambience_wind01"), 1);
    EXPECT_EQ(Sound->GetSystem()->GetInstance(0).GetVolume(), 1.0f);

    title.Deinitialize();
    EXPECT_EQ(Playing("ambience_wind01"), 0);
    // The next screen has the same music but its own component, which has to start it afresh.
    next.Initialize();
    next.Update();
    EXPECT_EQ(Playing("ambience_wind01"), 1);
    next.Deinitialize();
    EXPECT_EQ(Playing("ambience_wind01"), 0);
}

TEST_F(BackgroundMusicTest, FactoryMadeMusicPrintsAnEmptyLineAndSavesNoStartFlag)
{
    Entity entity("Music", true);
    Folder.WriteFile("element.json", R"({"Type": 1048576, "BackgroundMusic": {"MusicName": "ambience_wind01"}})");
    Serializer element;
    element.ReadFile("element.json");
    Output.Clear();
    entity.AddComponent(Entity::CreateComponent(element, entity));
    // The factory constructs the component before its name is read, so the line printed is empty.
    EXPECT_EQ(Output.Lines(), (std::vector<std::string>{""}));

    BackgroundMusic* music = entity.GetComponent<BackgroundMusic>();
    ASSERT_NE(music, nullptr);
    // Saved after the start, so that a stored start flag would show up among the member names.
    entity.Update();
    Serializer saved;
    music->Serialize(saved);
    EXPECT_EQ(saved.GetChild("BackgroundMusic").GetMemberNames(), (std::vector<std::string>{"MusicName", "Type"}));

    Entity rebuilt("Again", true);
    rebuilt.AddComponent(Entity::CreateComponent(saved, rebuilt));
    // Cleared before the rebuilt entity updates, so the one instance counted at the end can only
    // be the rebuilt component's.
    entity.ClearComponents();
    EXPECT_EQ(Playing("ambience_wind01"), 0);
    rebuilt.Update();
    EXPECT_EQ(Playing("ambience_wind01"), 1);
}

TEST_F(BackgroundMusicTest, UnknownMusicIsReportedAndStopsNothing)
{
    Entity entity("Music", true);
    entity.AddComponent(std::make_unique<BackgroundMusic>(entity, "nowhere01"));
    // Drops the name printed by the constructor, leaving just the lines of the failed start.
    Output.Clear();
    entity.Update();
    EXPECT_EQ(Output.Lines(), (std::vector<std::string>{"event:/nowhere01",
                                                         "No loaded bank defines event:/nowhere01 (banks read: "
                                                         "sounds/Master Bank.bank, sounds/Master Bank.strings.bank)"}));
}
