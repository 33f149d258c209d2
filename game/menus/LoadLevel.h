#pragma once

#include <string>

#include "engine/components/MenuItem.h"

namespace VantorEngine::MenuItems
{
// Item 1: switches to the State of a name (a level's name is the "Name" in
// its file).
class LoadLevel : public MenuItem
{
public:
    static constexpr int Code = 1;

    LoadLevel(const std::string& text, const std::string& stateName);

    // {"Type": 1, "LoadLevel": {"Text", "StateName", "Type": 1}}
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    // Prints the name; a name no State has changes nothing.
    void Select() override;

    std::string StateName;
};
}
