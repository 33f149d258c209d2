/*
 * Looks a type up in a fixed table and calls the creator in its row, which makes the level
 * component and hands ownership to the caller. The owner and document go to whichever creator is
 * chosen, though only the Checkpoint's uses the document. Create itself reads no fields of the new
 * object.
 */
#include "engine/core/LevelComponentFactory.h"

#include "engine/core/LevelComponent.h"
#include "engine/core/Serializer.h"
#include "engine/levelcomponents/Checkpoint.h"
#include "engine/levelcomponents/Collision.h"
#include "engine/levelcomponents/Light.h"
#include "engine/levelcomponents/Menu.h"
#include "engine/levelcomponents/Physics.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/levelcomponents/UsefulObject.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
namespace
{
using Creator = std::unique_ptr<LevelComponent> (*)(State& owner, const Serializer& document);

// Ties one type value to its creator. The lambdas in the table capture nothing, which is what lets
// them convert to the plain function pointer.
struct Row
{
    ComponentType Type;
    Creator Create;
};

// One row per level-component class, with the arguments a level file's
// element is built with before it reads its own fields.
const Row Table[] = {
    {4, [](State& owner, const Serializer&) -> std::unique_ptr<LevelComponent> {
         return std::make_unique<LevelComponents::Physics>(owner, Vector(0.0f, -1.0f));
     }},
    {8, [](State& owner, const Serializer&) -> std::unique_ptr<LevelComponent> {
         return std::make_unique<LevelComponents::Collision>(owner, 0.25f);
     }},
    {0x100, [](State& owner, const Serializer&) -> std::unique_ptr<LevelComponent> {
         return std::make_unique<LevelComponents::Renderer>(owner);
     }},
    {0x200, [](State& owner, const Serializer&) -> std::unique_ptr<LevelComponent> {
         return std::make_unique<LevelComponents::Light>(owner, Color(0.0f, 0.0f, 0.0f));
     }},
    {0x4000, [](State& owner, const Serializer&) -> std::unique_ptr<LevelComponent> {
         return std::make_unique<LevelComponents::Menu>(owner, 0.2);
     }},
    {ComponentTypes::UsefulObject, [](State& owner, const Serializer&) -> std::unique_ptr<LevelComponent> {
         return std::make_unique<LevelComponents::UsefulObject>(owner, "", "");
     }},
    {0x8000000, [](State& owner, const Serializer& document) -> std::unique_ptr<LevelComponent> {
         return std::make_unique<LevelComponents::Checkpoint>(owner, document);
     }},
};
}

std::unique_ptr<LevelComponent> LevelComponentFactory::Create(ComponentType type, State& owner,
                                                              const Serializer& document)
{
    // Rows are tried in table order and the first match wins, so a second row with the same type
    // would never be reached.
    for (const Row& row : Table)
    {
        // Compared as a whole value, not as a mask: 4 | 8 = 12 matches neither the row for 4 nor
        // the one for 8.
        if (row.Type == type)
            return row.Create(owner, document);
    }
    return nullptr;
}
}
