#pragma once

#include <string>

namespace Testing
{
// A glade level with a renderer and the collision query: "Player" at the
// origin, the transformable "Crate" at (2, 0) and "Barrel" at (-2, 0), the
// plain "Rock" at (0, -3), "Edge" exactly 5 from the player and "Beyond" a
// hair farther. Every box is 1 by 1. Without a camera a window pixel is a
// world unit; with one, the view is 10 units high around the origin, 72
// pixels to the unit. The renderer, which turns the mouse into world points,
// needs an OpenGL context.
namespace Glade
{
// The keys of the player's transform mode.
constexpr int Space = 32;
constexpr int LeftAlt = 0x400000E2;

// A box that the player can drag and scale, or a plain one.
inline std::string Box(int id, const std::string& name, const std::string& x, const std::string& y,
                       bool transformable)
{
    std::string components = R"({"Type": 1, "Transform": {"Position": {"X": )" + x + R"(, "Y": )" + y +
                             R"(}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 8, "Collision": {"Width": 1, "Height": 1, "ResolveCollisions": true}})";
    if (transformable)
        components += R"(,
        {"Type": 4, "Physics": {"Mass": 1}},
        {"Type": 64, "Model": {"Visible": true}},
        {"Type": 2048, "DragWithMouse": {}},
        {"Type": 4096, "ScaleWithKeyboard": {"ScaleSpeed": 1, "ScaleUpKey": 101, "ScaleDownKey": 113,
            "MaxXScale": 2, "MaxYScale": 2}})";
    return R"({"Entity": {"ID": )" + std::to_string(id) + R"(, "Name": ")" + name + R"(", "Components": [)" +
           components + "]}}";
}

// controls: the player's TransformModeControls element, or "" for none.
inline std::string Level(const std::string& controls, bool withCamera = false)
{
    std::string player = R"({"Entity": {"ID": 1, "Name": "Player", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}})";
    if (!controls.empty())
        player += R"(, {"Type": 8192, "TransformModeControls": )" + controls + "}";
    player += "]}}";
    return R"({"State": {"Name": "Glade", "Entities": [
        {"Entity": {"ID": 9, "Name": "Camera", "Components": [
            {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}}, {"Type": 16, "Camera": {"Size": 10}}]}},
        )" + player + ",\n" +
           Box(2, "Crate", "2", "0", true) + ",\n" + Box(3, "Barrel", "-2", "0", true) + ",\n" +
           Box(4, "Rock", "0", "-3", false) + ",\n" + Box(5, "Edge", "5", "0", true) + ",\n" +
           Box(6, "Beyond", "0", "5.0001", true) + R"(],
        "LevelComponents": [{"Type": 8, "Collision": {}},
            {"Type": 256, "Renderer": {"CurrentCamera": )" +
           (withCamera ? "9" : "0") + "}}]}}";
}

inline std::string Controls(const std::string& slowMotionSpeed, const std::string& normalSpeed,
                            const std::string& influenceRadius)
{
    return R"({"SlowMotionSpeed": )" + slowMotionSpeed + R"(, "NormalSpeed": )" + normalSpeed +
           R"(, "InfluenceRadius": )" + influenceRadius + "}";
}
}
}
