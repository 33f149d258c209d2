// Draws the game's meshes and their animations from code and writes them in
// the mesh and mesh-animation formats the engine reads.
//
//   meshmaker <meshes folder> <animations folder>
//
// Every figure is a function of its pose; an animation is the same figure
// drawn at several poses, so its vertex count always equals the mesh's.

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/platform/Process.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshAnimation.h"
#include "tools/meshmaker/Figure.h"

namespace
{
using VantorEngine::Color;
using VantorEngine::Point;

constexpr float Pi = 3.14159265f;

const Color FoxOrange(0.88f, 0.45f, 0.15f);
const Color FoxShade(0.68f, 0.3f, 0.1f);
const Color Cream(0.97f, 0.92f, 0.82f);
const Color Soot(0.14f, 0.08f, 0.06f);
const Color WispCore(0.9f, 0.97f, 1.0f);
const Color WispHalo(0.55f, 0.8f, 1.0f, 0.6f);

// What a fox figure is doing: legs swung by Stride about their phase, the
// body raised by Bob, the tail swung by Tail, legs drawn in by Tuck (a jump).
struct FoxPose
{
    float Phase = 0.0f;
    float Stride = 0.0f;
    float Bob = 0.0f;
    float Tail = 0.0f;
    float Tuck = 0.0f;
};

Point Offset(Point p, float dx, float dy)
{
    return Point(p.x + dx, p.y + dy);
}

// A leg from the hip, swung by angle (0 straight down), bent up by tuck.
void Leg(Figure& figure, Point hip, float angle, float tuck, const Color& color)
{
    const float length = 0.75f * (1.0f - 0.35f * tuck);
    const Point foot(hip.x + length * std::sin(angle), hip.y - length * std::cos(angle));
    figure.Limb(hip, foot, 0.13f, color);
    figure.Ellipse(Offset(foot, 0.04f, 0.0f), 0.08f, 0.045f, 6, Soot);
}

void Tail(Figure& figure, float swing, float bob)
{
    const float s = swing;
    figure.Add({Point(-0.5f, 0.12f + bob), Point(-0.95f, 0.42f + s + bob), Point(-1.3f, 0.38f + s * 1.4f + bob),
                Point(-1.42f, 0.18f + s * 1.6f + bob), Point(-1.15f, 0.02f + s + bob), Point(-0.55f, -0.12f + bob)},
               FoxOrange);
    figure.Add({Point(-1.3f, 0.38f + s * 1.4f + bob), Point(-1.55f, 0.3f + s * 1.7f + bob),
                Point(-1.42f, 0.18f + s * 1.6f + bob)},
               Cream);
}

void Head(Figure& figure, Point neck)
{
    const auto at = [&](float x, float y) { return Offset(neck, x, y); };
    figure.Add({at(0.0f, 0.2f), at(0.14f, 0.52f), at(0.42f, 0.5f), at(0.8f, 0.3f), at(0.45f, 0.12f), at(0.1f, -0.02f)},
               FoxOrange);
    figure.Add({at(0.45f, 0.12f), at(0.8f, 0.3f), at(0.5f, 0.24f), at(0.15f, 0.08f)}, Cream);
    figure.Add({at(0.14f, 0.52f), at(0.2f, 0.88f), at(0.32f, 0.5f)}, FoxShade);
    figure.Add({at(0.26f, 0.51f), at(0.38f, 0.84f), at(0.44f, 0.49f)}, FoxOrange);
    figure.Add({at(0.74f, 0.33f), at(0.84f, 0.31f), at(0.8f, 0.26f)}, Soot);
    figure.Ellipse(at(0.42f, 0.36f), 0.045f, 0.035f, 6, Soot);
}

// The fox standing or moving, facing right, feet at y = -1.
Figure Fox(const FoxPose& pose)
{
    Figure figure;
    const float bob = pose.Bob;
    const float swing = pose.Stride * std::sin(pose.Phase);
    Tail(figure, pose.Tail, bob);
    Leg(figure, Point(-0.38f, -0.25f + bob), -swing, pose.Tuck, FoxShade);
    Leg(figure, Point(0.42f, -0.25f + bob), swing, pose.Tuck, FoxShade);
    figure.Add({Point(-0.62f, 0.08f + bob), Point(-0.3f, 0.3f + bob), Point(0.35f, 0.32f + bob),
                Point(0.62f, 0.18f + bob), Point(0.58f, -0.28f + bob), Point(-0.58f, -0.3f + bob)},
               FoxOrange);
    figure.Add({Point(-0.3f, -0.3f + bob), Point(0.5f, -0.28f + bob), Point(0.3f, -0.12f + bob),
                Point(-0.2f, -0.14f + bob)},
               Cream);
    Leg(figure, Point(-0.3f, -0.25f + bob), swing, pose.Tuck, FoxOrange);
    Leg(figure, Point(0.5f, -0.25f + bob), -swing, pose.Tuck, FoxOrange);
    Head(figure, Point(0.45f, 0.22f + bob));
    return figure;
}

// The fox sitting, facing right: haunches on the ground, chest up, tail
// curled round the feet. Breath lifts the chest and head; Tail swings it.
Figure SittingFox(float breath, float tail)
{
    Figure figure;
    const float b = breath;
    figure.Add({Point(-0.2f, -0.95f), Point(-0.9f, -0.9f + tail * 0.3f), Point(-1.35f, -0.7f + tail),
                Point(-1.25f, -0.55f + tail), Point(-0.85f, -0.72f + tail * 0.4f), Point(-0.2f, -0.78f)},
               FoxOrange);
    figure.Add({Point(-1.35f, -0.7f + tail), Point(-1.55f, -0.6f + tail * 1.2f), Point(-1.25f, -0.55f + tail)}, Cream);
    figure.Ellipse(Point(-0.35f, -0.5f), 0.5f, 0.48f, 12, FoxShade);
    figure.Add({Point(-0.4f, -0.95f), Point(0.35f, -0.95f), Point(0.45f, 0.1f + b), Point(0.1f, 0.35f + b),
                Point(-0.35f, 0.0f)},
               FoxOrange);
    figure.Add({Point(0.1f, -0.6f), Point(0.42f, -0.5f), Point(0.45f, 0.1f + b), Point(0.2f, 0.15f + b)}, Cream);
    figure.Limb(Point(0.25f, -0.3f), Point(0.32f, -0.95f), 0.13f, FoxOrange);
    figure.Ellipse(Point(0.36f, -0.95f), 0.08f, 0.045f, 6, Soot);
    Head(figure, Point(0.05f, 0.28f + b * 1.5f));
    return figure;
}

// A small star of light: the wisp.
Figure WispFigure(float pulse)
{
    Figure figure;
    figure.Ellipse(Point(0.0f, 0.0f), 0.9f + pulse, 0.9f + pulse, 16, WispHalo);
    std::vector<Point> star;
    for (int i = 0; i < 10; ++i)
    {
        const float r = (i % 2 == 0 ? 0.6f : 0.25f) * (1.0f + pulse);
        const float angle = Pi * 0.5f + Pi * static_cast<float>(i) / 5.0f;
        star.push_back(Point(r * std::cos(angle), r * std::sin(angle)));
    }
    figure.Add(star, WispCore);
    return figure;
}

Figure Block(const Color& color)
{
    Figure figure;
    figure.Add({Point(-1.0f, -1.0f), Point(1.0f, -1.0f), Point(1.0f, 1.0f), Point(-1.0f, 1.0f)}, color);
    return figure;
}

// A wavy line across the -1..1 square: a height plus a few sines of x, so a
// piece stretched wide still shows its layers. Every line has the same
// points along x, so lines stack into strips.
std::vector<Point> Wave(float height, float wave, float phase)
{
    constexpr int Steps = 32;
    std::vector<Point> line;
    for (int i = 0; i <= Steps; ++i)
    {
        const float x = -1.0f + 2.0f * i / Steps;
        line.push_back(Point(x, height + wave * (std::sin(x * 9.0f + phase) + 0.5f * std::sin(x * 23.0f + phase))));
    }
    return line;
}

// The line raised by a gap that swells and narrows along x.
std::vector<Point> Above(std::vector<Point> line, float gap, float swell, float phase)
{
    for (Point& p : line)
        p.y += gap + swell * std::sin(p.x * 7.0f + phase);
    return line;
}

// Layers stacked from the bottom line up, each filling the strip between
// its line and the one under it with its colour; nothing overlaps.
void Strata(Figure& figure, const std::vector<std::pair<std::vector<Point>, Color>>& layers)
{
    std::vector<Point> below = Wave(-1.0f, 0.0f, 0.0f);
    for (const auto& [top, color] : layers)
    {
        figure.Strip(below, top, color);
        below = top;
    }
}

// Flat pebbles in a layer, as many as count, spread evenly with a little
// sway so they do not line up.
void Pebbles(Figure& figure, float y, int count, float size, const Color& color)
{
    for (int i = 0; i < count; ++i)
    {
        const float x = -0.95f + 1.9f * (i + 0.5f) / count;
        figure.Ellipse(Point(x, y + 0.12f * std::sin(i * 2.7f)), size, size * 1.4f, 6, color);
    }
}

// The moor's earth in layers, stone under clay under peat, parted by dark
// seams, with pebbles and a grassy top, spanning -1..1.
Figure Ground()
{
    const Color seam(0.07f, 0.055f, 0.05f);
    const std::vector<Point> stone = Wave(-0.3f, 0.04f, 2.0f);
    const std::vector<Point> clay = Wave(0.35f, 0.05f, 0.7f);
    const std::vector<Point> peat = Wave(0.8f, 0.03f, 1.4f);
    Figure figure;
    Strata(figure, {{stone, Color(0.1f, 0.075f, 0.06f)},
                    {Above(stone, 0.035f, 0.02f, 4.0f), seam},
                    {clay, Color(0.13f, 0.095f, 0.07f)},
                    {Above(clay, 0.03f, 0.015f, 1.4f), seam},
                    {peat, Color(0.16f, 0.115f, 0.08f)},
                    {Above(peat, 0.025f, 0.01f, 0.6f), seam},
                    {Wave(1.0f, 0.02f, 0.3f), Color(0.2f, 0.3f, 0.16f)}});
    Pebbles(figure, -0.6f, 9, 0.035f, Color(0.2f, 0.19f, 0.2f));
    Pebbles(figure, 0.05f, 13, 0.025f, Color(0.24f, 0.21f, 0.19f));
    constexpr int Blades = 40;
    for (int i = 0; i < Blades; ++i)
    {
        const float x = -1.0f + 2.0f * i / Blades;
        const float lean = 0.02f * std::sin(i * 1.9f);
        figure.Add({Point(x, 0.97f), Point(x + 2.0f / Blades, 0.97f), Point(x + 0.02f + lean, 1.0f)},
                   Color(0.26f, 0.38f, 0.2f));
    }
    return figure;
}

// A slab of grey stone: a darker foot, a paler worn top, mossy edge and
// cracks, spanning -1..1.
Figure Platform()
{
    const std::vector<Point> worn = Wave(0.45f, 0.04f, 0.4f);
    Figure figure;
    Strata(figure, {{Wave(-0.5f, 0.05f, 1.1f), Color(0.22f, 0.23f, 0.26f)},
                    {worn, Color(0.3f, 0.31f, 0.34f)},
                    {Above(worn, 0.3f, 0.0f, 0.0f), Color(0.4f, 0.41f, 0.44f)},
                    {Wave(1.0f, 0.05f, 2.3f), Color(0.25f, 0.36f, 0.2f)}});
    for (const float x : {-0.55f, 0.1f, 0.62f})
        figure.Limb(Point(x, 0.45f), Point(x + 0.08f, -0.4f), 0.025f, Color(0.18f, 0.18f, 0.2f));
    return figure;
}

// A round loose stone, lit from above, with lichen spots, spanning -1..1.
Figure Boulder()
{
    Figure figure;
    const std::vector<Point> outline = {Point(-1.0f, -0.75f), Point(-0.55f, -1.0f), Point(0.5f, -1.0f),
                                        Point(1.0f, -0.7f),   Point(0.95f, 0.2f),   Point(0.6f, 0.85f),
                                        Point(-0.1f, 1.0f),   Point(-0.7f, 0.75f),  Point(-1.0f, 0.1f)};
    figure.Add(outline, Color(0.26f, 0.27f, 0.3f));
    figure.Add({Point(-0.85f, 0.2f), Point(-0.6f, 0.68f), Point(-0.1f, 0.88f), Point(0.5f, 0.74f),
                Point(0.8f, 0.2f), Point(0.2f, 0.4f)},
               Color(0.42f, 0.43f, 0.46f));
    figure.Add({Point(-0.9f, -0.7f), Point(-0.5f, -0.92f), Point(0.45f, -0.92f), Point(0.9f, -0.65f),
                Point(0.3f, -0.5f)},
               Color(0.17f, 0.17f, 0.2f));
    figure.Ellipse(Point(-0.35f, 0.05f), 0.14f, 0.1f, 7, Color(0.38f, 0.45f, 0.3f));
    figure.Ellipse(Point(0.4f, -0.2f), 0.1f, 0.08f, 7, Color(0.38f, 0.45f, 0.3f));
    return figure;
}

Figure Balloon()
{
    Figure figure;
    figure.Limb(Point(0.0f, -0.45f), Point(0.05f, -1.0f), 0.04f, Color(0.85f, 0.85f, 0.8f));
    figure.Add({Point(-0.1f, -0.52f), Point(0.1f, -0.52f), Point(0.0f, -0.4f)}, Color(0.6f, 0.1f, 0.12f));
    figure.Ellipse(Point(0.0f, 0.2f), 0.55f, 0.65f, 20, Color(0.82f, 0.16f, 0.18f));
    figure.Ellipse(Point(-0.18f, 0.42f), 0.12f, 0.2f, 8, Color(0.98f, 0.6f, 0.6f, 0.8f));
    return figure;
}

// A clay jar with a flame in its mouth: the fire jar.
Figure FireJar()
{
    Figure figure;
    figure.Add({Point(-0.35f, -1.0f), Point(0.35f, -1.0f), Point(0.6f, -0.5f), Point(0.55f, 0.0f), Point(0.3f, 0.3f),
                Point(-0.3f, 0.3f), Point(-0.55f, 0.0f), Point(-0.6f, -0.5f)},
               Color(0.55f, 0.3f, 0.18f));
    figure.Add({Point(-0.38f, 0.28f), Point(0.38f, 0.28f), Point(0.38f, 0.42f), Point(-0.38f, 0.42f)},
               Color(0.42f, 0.22f, 0.13f));
    figure.Add({Point(-0.3f, 0.42f), Point(0.3f, 0.42f), Point(0.15f, 0.85f), Point(0.0f, 1.0f), Point(-0.2f, 0.75f)},
               Color(1.0f, 0.55f, 0.1f));
    figure.Add({Point(-0.15f, 0.42f), Point(0.15f, 0.42f), Point(0.02f, 0.75f)}, Color(1.0f, 0.9f, 0.4f));
    figure.Add({Point(-0.45f, -0.45f), Point(0.45f, -0.45f), Point(0.45f, -0.35f), Point(-0.45f, -0.35f)},
               Color(0.75f, 0.45f, 0.25f));
    return figure;
}

// A watcher: a tall hooded shape with one pale eye, facing right. Sway leans
// the cloak as it walks.
Figure Watcher(float sway)
{
    Figure figure;
    const Color cloak(0.2f, 0.22f, 0.3f);
    figure.Add({Point(-0.5f + sway, -1.0f), Point(0.5f + sway, -1.0f), Point(0.35f, 0.4f), Point(0.2f, 0.9f),
                Point(-0.15f, 1.0f), Point(-0.4f, 0.6f)},
               cloak);
    figure.Add({Point(-0.1f, 0.35f), Point(0.3f, 0.4f), Point(0.22f, 0.82f), Point(-0.05f, 0.85f)},
               Color(0.06f, 0.06f, 0.1f));
    figure.Ellipse(Point(0.16f, 0.6f), 0.08f, 0.06f, 8, Color(0.95f, 0.95f, 0.75f));
    figure.Add({Point(-0.5f + sway, -1.0f), Point(0.5f + sway, -1.0f), Point(0.45f + sway * 0.8f, -0.8f),
                Point(-0.45f + sway * 0.8f, -0.8f)},
               Color(0.14f, 0.15f, 0.22f));
    return figure;
}

// An owl on a branch, facing right; Lid closes its eyes (0 open, 1 shut).
Figure Owl(float lid)
{
    Figure figure;
    figure.Limb(Point(-1.0f, -0.9f), Point(1.0f, -0.85f), 0.14f, Color(0.25f, 0.17f, 0.1f));
    figure.Ellipse(Point(0.0f, -0.1f), 0.62f, 0.8f, 16, Color(0.45f, 0.36f, 0.26f));
    figure.Ellipse(Point(0.05f, -0.25f), 0.38f, 0.5f, 12, Color(0.7f, 0.6f, 0.45f));
    figure.Add({Point(-0.5f, 0.45f), Point(-0.45f, 0.95f), Point(-0.2f, 0.55f)}, Color(0.38f, 0.3f, 0.2f));
    figure.Add({Point(0.3f, 0.55f), Point(0.55f, 0.95f), Point(0.6f, 0.45f)}, Color(0.38f, 0.3f, 0.2f));
    for (float x : {-0.22f, 0.3f})
    {
        figure.Ellipse(Point(x, 0.3f), 0.2f, 0.2f * (1.0f - 0.9f * lid), 10, Color(1.0f, 0.8f, 0.2f));
        figure.Ellipse(Point(x + 0.03f, 0.3f), 0.07f, 0.07f * (1.0f - lid), 6, Soot);
    }
    figure.Add({Point(0.0f, 0.18f), Point(0.12f, 0.18f), Point(0.06f, 0.0f)}, Color(0.9f, 0.7f, 0.3f));
    figure.Add({Point(-0.2f, -0.9f), Point(-0.05f, -0.9f), Point(-0.12f, -0.8f)}, Color(0.9f, 0.7f, 0.3f));
    figure.Add({Point(0.1f, -0.9f), Point(0.25f, -0.9f), Point(0.18f, -0.8f)}, Color(0.9f, 0.7f, 0.3f));
    return figure;
}

// Two great eyes in the dark, shut (0) to wide open (1).
Figure SpiritEyes(float open)
{
    Figure figure;
    for (float x : {-0.5f, 0.5f})
    {
        const float h = 0.35f * open;
        figure.Add({Point(x - 0.38f, 0.0f), Point(x - 0.2f, h * 0.8f), Point(x, h), Point(x + 0.2f, h * 0.8f),
                    Point(x + 0.38f, 0.0f), Point(x + 0.2f, -h * 0.8f), Point(x, -h), Point(x - 0.2f, -h * 0.8f)},
                   Color(0.75f, 1.0f, 0.85f));
        figure.Ellipse(Point(x, 0.0f), 0.12f * open + 0.001f, 0.2f * open + 0.001f, 8, Color(0.05f, 0.15f, 0.1f));
    }
    return figure;
}

// A stone cairn with a lamp on top: a checkpoint.
Figure Cairn()
{
    Figure figure;
    figure.Ellipse(Point(0.0f, -0.75f), 0.8f, 0.28f, 10, Color(0.4f, 0.4f, 0.42f));
    figure.Ellipse(Point(-0.05f, -0.3f), 0.6f, 0.24f, 10, Color(0.46f, 0.46f, 0.48f));
    figure.Ellipse(Point(0.05f, 0.08f), 0.42f, 0.2f, 10, Color(0.38f, 0.38f, 0.4f));
    figure.Add({Point(-0.22f, 0.25f), Point(0.22f, 0.25f), Point(0.18f, 0.75f), Point(-0.18f, 0.75f)},
               Color(0.2f, 0.18f, 0.15f));
    figure.Add({Point(-0.14f, 0.32f), Point(0.14f, 0.32f), Point(0.12f, 0.68f), Point(-0.12f, 0.68f)},
               Color(0.95f, 0.85f, 0.5f));
    figure.Add({Point(-0.3f, 0.75f), Point(0.3f, 0.75f), Point(0.0f, 1.0f)}, Color(0.2f, 0.18f, 0.15f));
    return figure;
}

// A row of bramble thorns along the ground: touching them hurts.
Figure Thorns()
{
    Figure figure;
    figure.Add({Point(-1.0f, -1.0f), Point(1.0f, -1.0f), Point(1.0f, -0.5f), Point(-1.0f, -0.5f)},
               Color(0.2f, 0.1f, 0.14f));
    for (int i = 0; i < 6; ++i)
    {
        const float x = -1.0f + i / 3.0f;
        figure.Add({Point(x, -0.55f), Point(x + 1.0f / 3.0f, -0.55f), Point(x + 0.12f, 1.0f - (i % 2) * 0.35f)},
                   Color(0.42f, 0.12f, 0.2f));
    }
    return figure;
}

// The post of a sign, its board drawn apart; grass at its foot.
Figure Signpost()
{
    Figure figure;
    figure.Limb(Point(0.0f, -1.0f), Point(0.0f, 1.0f), 0.4f, Color(0.3f, 0.2f, 0.12f));
    figure.Limb(Point(0.08f, -0.9f), Point(0.08f, 0.95f), 0.1f, Color(0.4f, 0.28f, 0.17f));
    figure.Add({Point(-0.45f, -1.0f), Point(0.45f, -1.0f), Point(0.25f, -0.88f), Point(-0.25f, -0.88f)},
               Color(0.2f, 0.3f, 0.16f));
    return figure;
}

class Writer
{
public:
    Writer(std::string meshes, std::string animations)
        : MeshFolder(std::move(meshes)), AnimationFolder(std::move(animations))
    {
    }

    void WriteMesh(const std::string& name, const Figure& figure) const
    {
        VantorEngine::Mesh mesh;
        figure.Build(mesh);
        Write(mesh, MeshFolder + "/" + name);
    }

    // An animation of the figure at each pose in turn.
    void WriteAnimation(const std::string& name, const std::vector<Figure>& poses) const
    {
        VantorEngine::Mesh mesh;
        poses.front().Build(mesh);
        VantorEngine::MeshAnimation animation(mesh, name);
        for (size_t frame = 1; frame < poses.size(); ++frame)
        {
            animation.AddFrame();
            const std::vector<Point> corners = poses[frame].Corners();
            for (size_t v = 0; v < corners.size(); ++v)
                animation.SetVertex(static_cast<unsigned>(frame), static_cast<unsigned>(v), corners[v]);
        }
        Write(animation, AnimationFolder + "/" + name);
    }

    // False once a file could not be written (its line says why).
    bool WroteAll() const
    {
        return Failures == 0;
    }

private:
    void Write(VantorEngine::Serializable& content, const std::string& path) const
    {
        VantorEngine::Serializer serializer;
        content.Serialize(serializer);
        if (serializer.WriteFile(path))
            VantorEngine::Log::Line("Wrote " + path);
        else
            ++Failures;
    }

    std::string MeshFolder;
    std::string AnimationFolder;
    mutable int Failures = 0;
};

// count poses of a cycle: pose(t) for t = 0, 1/count, ...
template <typename Pose>
std::vector<Figure> Cycle(int count, Pose pose)
{
    std::vector<Figure> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(pose(static_cast<float>(i) / static_cast<float>(count)));
    return frames;
}

FoxPose Gait(float t, float stride, float bob, float tail)
{
    const float phase = 2.0f * Pi * t;
    return {phase, stride, bob * std::fabs(std::sin(phase)), tail * std::sin(phase), 0.0f};
}

void MakeAll(const Writer& out)
{
    out.WriteMesh("fox.json", Fox({}));
    out.WriteAnimation("a", Cycle(8, [](float t) { return Fox(Gait(t, 0.7f, 0.08f, 0.12f)); }));
    out.WriteAnimation("foxWalk.json", Cycle(8, [](float t) { return Fox(Gait(t, 0.4f, 0.04f, 0.06f)); }));
    out.WriteAnimation("foxJump.json", Cycle(4, [](float t) {
                           return Fox({0.0f, 0.0f, 0.05f * t, -0.1f * t, t});
                       }));
    out.WriteMesh("foxSit.json", SittingFox(0.0f, 0.0f));
    out.WriteMesh("FoxSit.json", SittingFox(0.0f, 0.0f));
    out.WriteAnimation("foxSitAni.json", Cycle(6, [](float t) {
                           const float s = std::sin(2.0f * Pi * t);
                           return SittingFox(0.03f * s, 0.08f * s);
                       }));
    out.WriteMesh("Wisp.json", WispFigure(0.0f));
    out.WriteAnimation("WispPulse.json",
                       Cycle(6, [](float t) { return WispFigure(0.12f * std::sin(2.0f * Pi * t)); }));
    out.WriteMesh("1-1Block.json", Block(Color(1.0f, 1.0f, 1.0f)));
    out.WriteMesh("Ground.json", Ground());
    out.WriteMesh("Platform.json", Platform());
    out.WriteMesh("Balloon.json", Balloon());
    out.WriteMesh("Color.json", FireJar());
    out.WriteMesh("Watcher.json", Watcher(0.0f));
    out.WriteAnimation("WatcherWalk.json",
                       Cycle(6, [](float t) { return Watcher(0.08f * std::sin(2.0f * Pi * t)); }));
    out.WriteMesh("Owl.json", Owl(0.0f));
    out.WriteAnimation("OwlBlink.json", {Owl(0.0f), Owl(1.0f), Owl(1.0f), Owl(0.0f)});
    out.WriteMesh("ForestSpirit2Eyes.json", SpiritEyes(0.0f));
    out.WriteAnimation("ForestSpirit2AniEyeOpen.json",
                       Cycle(7, [](float t) { return SpiritEyes(t * 7.0f / 6.0f); }));
    out.WriteMesh("Cairn.json", Cairn());
    out.WriteMesh("Thorns.json", Thorns());
    out.WriteMesh("Signpost.json", Signpost());
    out.WriteMesh("Boulder.json", Boulder());
}
}

int main(int argc, char** argv)
{
    VantorEngine::Platform::Process::IgnoreWriteFailureSignals();
    if (argc != 3)
    {
        VantorEngine::Log::Line("usage: meshmaker <meshes folder> <animations folder>");
        return 2;
    }
    const Writer out(argv[1], argv[2]);
    MakeAll(out);
    return out.WroteAll() ? 0 : 1;
}
