/*
 * Stores a text, its colour and the name of its font, and saves and loads them as one element.
 * Update does nothing, so a change to a field stays until the next write or load.
 */
#include "engine/components/SpriteText.h"

#include "engine/core/Serializer.h"

namespace VantorEngine::Components
{
// Starts with an empty text and the default colour, to be filled in later.
SpriteText::SpriteText(Entity& owner, const std::string& font) : SpriteText(owner, font, "", VantorEngine::Color())
{
}

SpriteText::SpriteText(Entity& owner, const std::string& font, const std::string& text,
                       const VantorEngine::Color& color)
    : Component(owner, ComponentTypes::Transform), Text(text), Color(color), Font(font)
{
}

void SpriteText::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("SpriteText");
    fields.WriteString("Font", Font);
    fields.WriteString("Text", Text);
    // The colour's values go straight into this element, and Deserialize reads them from the same
    // place.
    Color.Serialize(fields);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "SpriteText");
}

void SpriteText::Deserialize(Serializer& serializer)
{
    Serializer fields = serializer.ViewChild("SpriteText");
    fields.ReadString("Font", Font);
    fields.ReadString("Text", Text);
    Color.Deserialize(fields);
}

ComponentType SpriteText::GetType() const
{
    return ComponentTypes::SpriteText;
}

void SpriteText::Update()
{
}

std::string SpriteText::GetFont() const
{
    return Font;
}
}
