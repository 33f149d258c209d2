/*
 * Collects the parts of one level as serialized data and writes them out as a single document.
 * Entities and level components are serialized as they are added, so later changes to the
 * originals do not reach the file. Write wraps both arrays and the name under State and hands the
 * result to WriteDocument, which throws on failure.
 */
#include "tools/levelmaker/LevelBuilder.h"

#include <utility>

#include "engine/core/ComponentType.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "tools/levelmaker/EntityBuilder.h"

using namespace VantorEngine;

namespace
{
// A State that is never run: it only owns level components while they are
// built and written.
class Workbench : public State
{
public:
    using State::State;
    void Load() override {}
    void Initialize() override {}
    void Update() override {}
    void Deinitialize() override {}
    void Unload() override {}
};
}

// Name is declared before Workbench and so is ready to be passed on, while the parameter has been
// moved from. The leading :: picks the class, which the member of the same name hides.
LevelBuilder::LevelBuilder(std::string name) : Name(std::move(name)), Workbench(std::make_unique<::Workbench>(Name))
{
}

LevelBuilder::~LevelBuilder() = default;

void LevelBuilder::Add(const EntityBuilder& entity, unsigned id)
{
    Entities.Append(entity.LevelEntry(id));
}

unsigned LevelBuilder::Add(const EntityBuilder& entity)
{
    // Only this overload advances NextID: the first two calls return 100 and 101, whatever IDs
    // were given by hand in between.
    Add(entity, NextID);
    return NextID++;
}

State& LevelBuilder::Owner()
{
    return *Workbench;
}

// The component is destroyed on return, so its fields must be set before the call.
LevelBuilder& LevelBuilder::AddLevelComponent(std::unique_ptr<LevelComponent> levelComponent)
{
    Serializer element;
    levelComponent->Serialize(element);
    LevelComponents.Append(element);
    return *this;
}

LevelBuilder& LevelBuilder::AddRenderer(EntityID camera, const Color& clearColor)
{
    Serializer fields;
    Color(clearColor).SerializeUnder(fields, "ClearColor");
    fields.WriteUint("CurrentCamera", camera);
    fields.WriteULongLong("Type", ComponentTypes::Renderer);
    Serializer element;
    element.WriteULongLong("Type", ComponentTypes::Renderer);
    element.Append(fields, "Renderer");
    LevelComponents.Append(element);
    return *this;
}

void LevelBuilder::Write(const std::string& path) const
{
    Serializer state;
    state.WriteString("Name", Name);
    state.Append(Entities, "Entities");
    state.Append(LevelComponents, "LevelComponents");
    Serializer document;
    document.Append(state, "State");
    WriteDocument(document, path);
}

void WriteDocument(const Serializer& document, const std::string& path)
{
    if (!document.WriteFile(path))
        throw Exception("levelmaker stopped at " + path);
    Log::Line("Wrote " + path);
}
