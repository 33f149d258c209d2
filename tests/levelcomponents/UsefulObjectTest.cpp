/*
 * Checks that a UsefulObject level component reads its four names from JSON and writes them back.
 * One test goes through State's factory and compares the stored text exactly, and the other calls
 * Deserialize on an object that already holds names.
 */
#include "engine/levelcomponents/UsefulObject.h"

#include <gtest/gtest.h>

#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "tests/support/EmptyState.h"
#include "tests/support/JsonText.h"

using VantorEngine::Serializer;

TEST(UsefulObjectLevelComponent, FactoryReadsTheFourNamesAndStoresThemBack)
{
    Testing::EmptyState state;
    Serializer element = Testing::ParseJson(R"({"Type": 4294967296, "UsefulObject": {
        "BalloonArchetypeName": "balloon.json", "DistractionArchetypeName": "jar.json",
        "BalloonMesh": "balloon_mesh.json", "DistractionMesh": "jar_mesh.json"}})");

    auto levelComponent = VantorEngine::State::CreateLevelComponent(element, state, element);

    auto* objects = dynamic_cast<VantorEngine::LevelComponents::UsefulObject*>(levelComponent.get());
    // Stops the test if the factory made nothing or another type, before objects is dereferenced.
    ASSERT_NE(objects, nullptr);
    // The type is 2 to the power 32, one more than 32 bits can hold, so a narrowed value would
    // fail here.
    EXPECT_EQ(objects->GetType(), 1ull << 32);
    Serializer stored;
    objects->Serialize(stored);
    EXPECT_EQ(Testing::JsonText(stored), R"({
	"Type" : 4294967296,
	"UsefulObject" : 
	{
		"BalloonArchetypeName" : "balloon.json",
		"BalloonMesh" : "balloon_mesh.json",
		"DistractionArchetypeName" : "jar.json",
		"DistractionMesh" : "jar_mesh.json",
		"Type" : 4294967296
	}
})");
}

TEST(UsefulObjectLevelComponent, MissingNamesReadEmpty)
{
    Testing::EmptyState state;
    // The object starts with two names set, so finding them empty later shows that Deserialize
    // overwrites a name whose key is absent and does not keep the old one.
    VantorEngine::LevelComponents::UsefulObject objects(state, "balloon.json", "jar.json");
    Serializer element = Testing::ParseJson(R"({"Type": 4294967296, "UsefulObject": {"BalloonMesh": "b"}})");

    objects.Deserialize(element);

    EXPECT_EQ(objects.BalloonArchetypeName, "");
    EXPECT_EQ(objects.DistractionArchetypeName, "");
    EXPECT_EQ(objects.BalloonMesh, "b");
    EXPECT_EQ(objects.DistractionMesh, "");
}
