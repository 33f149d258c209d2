#pragma once

#include <string>

#include "engine/components/MenuItem.h"

namespace VantorEngine::MenuItems
{
// Item 6: leaves the pause screen for the level it paused.
class ResumeGame : public MenuItem
{
public:
    static constexpr int Code = 6;

    explicit ResumeGame(const std::string& text);

    // {"Type": 6, "ResumeGame": {"Text", "Type": 6}}
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    void Select() override;
};
}
