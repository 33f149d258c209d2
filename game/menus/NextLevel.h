#pragma once

#include <string>

#include "engine/components/MenuItem.h"

namespace VantorEngine::MenuItems
{
// Item 2: moves on to the next State of the game's sequence.
class NextLevel : public MenuItem
{
public:
    static constexpr int Code = 2;

    explicit NextLevel(const std::string& text);

    // {"Type": 2, "NextLevel": {"Text", "Type": 2}}
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    void Select() override;
};
}
