#pragma once

namespace VantorEngine
{
class Entity;

namespace LevelComponents
{
// One entity of a frame's depth order, and whether its sprite, model and
// text go to the interface layer rather than to the window.
struct DepthEntry
{
    int ZOrder;
    bool InInterface;
    Entity* Item;
};
}
}
