#pragma once

#include <string>

#include "engine/components/MenuItem.h"

namespace VantorEngine::MenuItems
{
// Item 15: starts the current State afresh. Stores nothing: a saved menu
// holds an empty element in its place.
class RestartLevel : public MenuItem
{
public:
    static constexpr int Code = 15;

    explicit RestartLevel(const std::string& text);

    void Select() override;
};
}
