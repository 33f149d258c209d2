#pragma once

#include <string>

#include "engine/components/MenuItem.h"

namespace VantorEngine::MenuItems
{
// Item 3: ends the game once the current frame is over.
class Quit : public MenuItem
{
public:
    static constexpr int Code = 3;

    explicit Quit(const std::string& text);

    // {"Type": 3, "Quit": {"Text", "Type": 3}}
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    void Select() override;
};
}
