#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/components/DragWithMouse.h"
#include "engine/components/Model.h"
#include "engine/components/Physics.h"
#include "engine/components/ScaleWithKeyboard.h"
#include "engine/components/Transform.h"
#include "engine/components/TransformModeControls.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/MouseButtonEvent.h"
#include "engine/core/MouseMotionEvent.h"
#include "engine/modules/Engine.h"
#include "tests/support/SteppedLevel.h"
#include "tests/support/WindowFixture.h"

namespace Testing
{
// A glade level with a renderer and the collision query, run frame by frame:
// "Player" at the origin, the transformable "Crate" at (2, 0) and "Barrel" at
// (-2, 0), the plain "Rock" at (0, -3), "Edge" exactly 5 from the player and
// "Beyond" a hair farther. Every box is 1 by 1. Without a camera a window
// pixel is a world unit; with one, the view is 10 units high around the
// origin, 72 pixels to the unit.
class TransformFixture : public WindowFixture
{
protected:
    static constexpr int Space = 32;
    static constexpr int LeftAlt = 0x400000E2;
    static constexpr int LeftButton = 1;
    static constexpr int RightButton = 3;

    // controls: the player's TransformModeControls element, or "" for none.
    static std::string Glade(const std::string& controls, bool withCamera = false)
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

    static std::string Controls(const std::string& slowMotionSpeed, const std::string& normalSpeed,
                                const std::string& influenceRadius)
    {
        return R"({"SlowMotionSpeed": )" + slowMotionSpeed + R"(, "NormalSpeed": )" + normalSpeed +
               R"(, "InfluenceRadius": )" + influenceRadius + "}";
    }

    // Runs the level with one step before each frame.
    void Run(const std::string& level, std::vector<SteppedLevel::Step> steps)
    {
        Folder.WriteFile("glade.json", level);
        SteppedLevel glade("glade.json", std::move(steps));
        MakeEngine({&glade});
        Engine->Window = GameWindow.get();
        Engine->GetFrameRateController().UseFixedFrameTime(FrameSeconds);
        RunMainLoop();
    }

    // What the player does, through the engine's event dispatcher. Mouse
    // positions are window pixels.
    static void PressKey(int key) { Send(VantorEngine::KeyboardEvent("KeyDown", key, 1)); }
    static void ReleaseKey(int key) { Send(VantorEngine::KeyboardEvent("KeyUp", key, 0)); }
    static void Press(int button, const VantorEngine::Point& where)
    {
        Send(VantorEngine::MouseButtonEvent("MouseButtonDown", button, 1, 1, where));
    }
    static void Release(int button, const VantorEngine::Point& where, int clicks = 1)
    {
        Send(VantorEngine::MouseButtonEvent("MouseButtonUp", button, 0, clicks, where));
    }
    static void Move(int x, int y) { Send(VantorEngine::MouseMotionEvent("MouseMotion", x, y)); }

    // Lookups in the running level; a missing one throws and fails the test.
    static VantorEngine::Entity& Find(SteppedLevel& level, const std::string& name)
    {
        return *level.GetEntityByName(name, true);
    }
    template <typename T>
    static T& Get(SteppedLevel& level, const std::string& name)
    {
        return *Find(level, name).GetComponent<T>(true);
    }
    static VantorEngine::Components::TransformModeControls& Controls(SteppedLevel& level)
    {
        return Get<VantorEngine::Components::TransformModeControls>(level, "Player");
    }

    static double TimeScale() { return VantorEngine::GlobalEngine->GetFrameRateController().GetTimeScale(); }

    // The fixed length of the frames Run runs.
    double FrameSeconds = FrameTime;

private:
    static std::string Box(int id, const std::string& name, const std::string& x, const std::string& y,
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
        return R"({"Entity": {"ID": )" + std::to_string(id) + R"(, "Name": ")" + name +
               R"(", "Components": [)" + components + "]}}";
    }

    static void Send(const VantorEngine::Event& event)
    {
        VantorEngine::GlobalEngine->GetEventDispatcher().Dispatch(&event, &VantorEngine::GlobalEngine->GetInput());
    }
};
}
