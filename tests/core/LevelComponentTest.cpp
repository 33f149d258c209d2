/*
 * Checks which entities a level component accepts, using a Watcher that does nothing but carry a
 * mask. One shared bit between that mask and the entity's components is enough, unlike
 * Entity::HasComponent, which needs every bit asked for.
 */
#include "engine/core/LevelComponent.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Collision.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "tests/support/EmptyState.h"

using VantorEngine::ComponentType;
using VantorEngine::Entity;
namespace Types = VantorEngine::ComponentTypes;

namespace
{
class Watcher : public VantorEngine::LevelComponent
{
public:
    Watcher(VantorEngine::State& owner, ComponentType mask) : LevelComponent(owner, mask) {}
    void Update(std::vector<Entity*>&) override {}
};
}

TEST(LevelComponent, CompatibleEntitiesShareAtLeastOneBitOfTheMask)
{
    Testing::EmptyState state;
    Entity* box = state.AddEntity("box");
    // Transform goes in first because Collision requires it and would otherwise be refused.
    box->AddComponent(std::make_unique<VantorEngine::Components::Transform>(*box));
    box->AddComponent(std::make_unique<VantorEngine::Components::Collision>(*box));
    Entity* bare = state.AddEntity("bare");

    struct Case
    {
        ComponentType Mask;
        bool Box;
        bool Bare;
    };
    // A mask of 0 shares no bit and accepts nobody. Physics | Collision accepts the box for its
    // Collision bit alone, though it has no Physics.
    const Case cases[] = {
        {0, false, false},
        {Types::Collision, true, false},
        {Types::Physics | Types::Collision, true, false},
        {Types::Physics, false, false},
    };
    for (const Case& c : cases)
    {
        const Watcher watcher(state, c.Mask);
        EXPECT_EQ(watcher.CheckEntityCompatibility(box), c.Box) << c.Mask;
        EXPECT_EQ(watcher.CheckEntityCompatibility(bare), c.Bare) << c.Mask;
    }
}
