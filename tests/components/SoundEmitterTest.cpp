/*
 * Drives SoundEmitter both as a component read from JSON and through its static shortcuts, and
 * judges it by the printed event lines and by the live instances in the sound layer. The helper
 * builds an entity around an emitter; updating that entity starts the sound, and destroying it has
 * to stop a loop. The last test covers what AddComponent accepts and which keys are saved.
 */
#include "engine/components/SoundEmitter.h"

#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "tests/components/SoundComponentFixture.h"

using VantorEngine::Entity;
using VantorEngine::Serializer;
using VantorEngine::Components::SoundEmitter;

namespace
{
class SoundEmitterTest : public Testing::SoundComponentFixture
{
protected:
    // An entity with a Transform and an emitter read from the element text.
    std::unique_ptr<Entity> EmitterFromJson(const std::string& json)
    {
        auto entity = std::make_unique<Entity>("Fox", true);
        // The Transform has to go in before the emitter, because AddComponent refuses an emitter
        // on an entity that has none.
        entity->AddComponent(
            std::make_unique<VantorEngine::Components::Transform>(*entity, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0, false));
        Folder.WriteFile("element.json", json);
        Serializer element;
        element.ReadFile("element.json");
        // A refused emitter is reported as a failure here, but the entity is still returned
        // without it.
        EXPECT_TRUE(entity->AddComponent(Entity::CreateComponent(element, *entity)));
        return entity;
    }
};
}

TEST_F(SoundEmitterTest, StartSoundPlaysOnTheFirstUpdateAndStopsWithTheEntity)
{
    struct Case
    {
        const char* Json;
        int PlayingAfterUpdates;
        std::vector<std::string> Lines;
    };
    // A sound needs both a name and the start flag. The last two cases leave out the name or the
    // whole block, and both must stay silent.
    const Case cases[] = {
        {R"({"Type": 1024, "SoundEmitter": {"startSound": "ambience_wind01", "playSoundOnStart": true}})",
         1,
         {"event:/ambience_wind01"}},
        {R"({"Type": 1024, "SoundEmitter": {"startSound": "ambience_wind01", "playSoundOnStart": false}})", 0, {}},
        {R"({"Type": 1024, "SoundEmitter": {"playSoundOnStart": true}})", 0, {}},
        {R"({"Type": 1024})", 0, {}},
    };
    for (const Case& test : cases)
    {
        std::unique_ptr<Entity> entity = EmitterFromJson(test.Json);
        Output.Clear();
        entity->Update();
        // The second update shows that the start happens once: the first case still expects a
        // single line and a single instance.
        entity->Update();
        EXPECT_EQ(Playing("ambience_wind01"), test.PlayingAfterUpdates) << test.Json;
        EXPECT_EQ(Output.Lines(), test.Lines) << test.Json;
        // Destroying the entity is the only thing that stops the loop here, as nothing calls Stop.
        entity.reset();
        EXPECT_EQ(Playing("ambience_wind01"), 0) << test.Json;
    }
}

TEST_F(SoundEmitterTest, OneShotStartSoundPlaysOnce)
{
    std::unique_ptr<Entity> entity =
        EmitterFromJson(R"({"Type": 1024, "SoundEmitter": {"startSound": "item_jar_pickup01", "playSoundOnStart": true}})");
    entity->Update();
    entity->Update();
    EXPECT_EQ(Output.Lines(), (std::vector<std::string>{"event:/item_jar_pickup01"}));
}

TEST_F(SoundEmitterTest, ShortcutsIgnoreEmptyNames)
{
    SoundEmitter::Play("");
    SoundEmitter::Stop("");
    SoundEmitter::SetVolume(0.5f, "");
    SoundEmitter::SetPause(true, "");
    EXPECT_TRUE(Output.Lines().empty());

    SoundEmitter::Play("ambience_wind01");
    SoundEmitter::SetPause(true, "ambience_wind01");
    SoundEmitter::SetVolume(0.5f, "ambience_wind01");
    // Index 0 is the wind because the calls with empty names created no instance before it.
    const auto& wind = Sound->GetSystem()->GetInstance(0);
    EXPECT_TRUE(wind.IsPaused());
    EXPECT_EQ(wind.GetVolume(), 0.5f);
    SoundEmitter::SetPause(false, "ambience_wind01");
    EXPECT_FALSE(wind.IsPaused());
    SoundEmitter::Stop("ambience_wind01");
    EXPECT_EQ(Playing("ambience_wind01"), 0);
}

TEST_F(SoundEmitterTest, RefusedWithoutATransformAndSavedUnderItsKeys)
{
    Entity bare("Bare", true);
    EXPECT_FALSE(bare.AddComponent(std::make_unique<SoundEmitter>(bare)));

    std::unique_ptr<Entity> entity =
        EmitterFromJson(R"({"Type": 1024, "SoundEmitter": {"startSound": "x01", "playSoundOnStart": false}})");
    Serializer saved;
    entity->GetComponent<SoundEmitter>()->Serialize(saved);
    Serializer fields = saved.GetChild("SoundEmitter");
    unsigned type = 0;
    std::string sound;
    // It starts as the opposite of the saved value, so a read that left it untouched would fail.
    bool onStart = true;
    saved.ReadUint("Type", type);
    fields.ReadString("startSound", sound);
    fields.ReadBool("playSoundOnStart", onStart);
    EXPECT_EQ(type, 1024u);
    EXPECT_EQ(sound, "x01");
    EXPECT_FALSE(onStart);
}
