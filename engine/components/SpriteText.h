#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace VantorEngine::Components
{
// A text drawn in a bitmap font with its top-left corner at the entity's
// position, each line ScaleY world units high. Holds the font's name; the
// renderer looks the font up at every draw.
class SpriteText : public Component
{
public:
    SpriteText(Entity& owner, const std::string& font);
    SpriteText(Entity& owner, const std::string& font, const std::string& text, const VantorEngine::Color& color);

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update() override;

    std::string GetFont() const;

    // The bytes to draw; a line feed starts a new line.
    std::string Text;
    VantorEngine::Color Color;
    std::string Font;
};
}
