// Paints every picture of the game that is not a font page.
//
//   artmaker <images folder> <folder of the system's TrueType fonts> <icon file>
//
// Nothing is random from run to run: the stars and grasses come from the
// engine's own never-seeded sequence, so the same pictures come out each time.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "tools/artmaker/Canvas.h"

namespace
{
using VantorEngine::RandomFloat;

std::string Serif;
std::string SerifBold;
std::string SerifItalic;
std::string Sans;

const Paint Moonlight{0.93f, 0.95f, 0.86f, 1.0f};
const Paint WispBlue{0.55f, 0.8f, 1.0f, 1.0f};
const Paint Clear{0.0f, 0.0f, 0.0f, 0.0f};

Paint WithAlpha(Paint c, float a)
{
    c.A = a;
    return c;
}

// A ridge line: a few sines of decreasing size over a base height.
std::vector<float> Ridge(int width, float base, float amplitude, float phase)
{
    std::vector<float> heights(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
    {
        const float t = static_cast<float>(x) / width * 6.2831853f;
        heights[x] = base - amplitude * (0.6f * std::sin(t * 1.3f + phase) + 0.3f * std::sin(t * 3.1f + phase * 2.0f) +
                                         0.1f * std::sin(t * 7.7f + phase * 3.0f));
    }
    return heights;
}

void Stars(Canvas& canvas, int count, float maxY)
{
    for (int i = 0; i < count; ++i)
    {
        const float x = RandomFloat(0.0f, static_cast<float>(canvas.Width()));
        const float y = RandomFloat(0.0f, maxY);
        const float brightness = RandomFloat(0.3f, 1.0f);
        canvas.Disc(x, y, brightness * 1.2f, WithAlpha(Moonlight, brightness));
        if (brightness > 0.9f)
            canvas.Glow(x, y, 6.0f, WithAlpha(WispBlue, 0.35f));
    }
}

// Tufts of heather along a ridge: short strokes leaning in the wind.
void Heather(Canvas& canvas, const std::vector<float>& ridge, const Paint& c, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const float x = RandomFloat(0.0f, static_cast<float>(canvas.Width() - 1));
        const float y = ridge[static_cast<size_t>(x)] + 2.0f;
        const float height = RandomFloat(6.0f, 16.0f);
        canvas.Line(x, y, x + RandomFloat(-2.0f, 5.0f), y - height, 2.0f, c);
    }
}

// The night moor behind every menu screen.
void NightMoor(const std::string& path)
{
    Canvas canvas(1024, 576);
    canvas.VerticalGradient({0.02f, 0.04f, 0.11f, 1.0f}, {0.12f, 0.18f, 0.24f, 1.0f});
    Stars(canvas, 260, 330.0f);
    canvas.Glow(790.0f, 120.0f, 150.0f, WithAlpha(Moonlight, 0.18f));
    canvas.Disc(790.0f, 120.0f, 40.0f, Moonlight, 1.5f);
    canvas.Disc(775.0f, 110.0f, 9.0f, {0.8f, 0.82f, 0.74f, 0.6f});
    canvas.Disc(805.0f, 135.0f, 6.0f, {0.8f, 0.82f, 0.74f, 0.5f});
    canvas.FillBelow(Ridge(1024, 360.0f, 40.0f, 0.4f), {0.11f, 0.15f, 0.2f, 1.0f});
    // Mist lying in the hollows between the hills.
    for (int i = 0; i < 8; ++i)
        canvas.Glow(64.0f + i * 128.0f, 395.0f, 140.0f, {0.5f, 0.6f, 0.68f, 0.12f});
    canvas.FillBelow(Ridge(1024, 420.0f, 30.0f, 2.1f), {0.07f, 0.1f, 0.13f, 1.0f});
    const std::vector<float> near = Ridge(1024, 480.0f, 22.0f, 4.0f);
    canvas.FillBelow(near, {0.035f, 0.05f, 0.06f, 1.0f});
    Heather(canvas, near, {0.035f, 0.05f, 0.06f, 1.0f}, 300);
    canvas.SavePng(path);
}

// Hills alone on a clear ground, for the parallax layers of the levels.
void HillLayer(const std::string& path, float base, float amplitude, float phase, const Paint& c)
{
    Canvas canvas(1024, 256);
    const std::vector<float> ridge = Ridge(1024, base, amplitude, phase);
    canvas.FillBelow(ridge, c);
    Heather(canvas, ridge, c, 200);
    canvas.SavePng(path);
}

// White at the centre fading linearly to nothing at the edge: a light's reach.
void LinearFalloff(const std::string& path)
{
    Canvas canvas(256, 256);
    for (int y = 0; y < 256; ++y)
    {
        for (int x = 0; x < 256; ++x)
        {
            const float v = std::max(0.0f, 1.0f - std::hypot(x + 0.5f - 128.0f, y + 0.5f - 128.0f) / 128.0f);
            canvas.Blend(x, y, {v, v, v, 1.0f}, v);
        }
    }
    canvas.SavePng(path);
}

// A wisp: a small bright star with a soft halo, the game's mark.
void Wisp(Canvas& canvas, float x, float y, float size)
{
    canvas.Glow(x, y, size * 4.0f, WithAlpha(WispBlue, 0.45f));
    canvas.Disc(x, y, size, {0.9f, 0.97f, 1.0f, 1.0f}, 1.5f);
}

// The game's name as it stands over the title screen.
void TitlePicture(const std::string& path, const std::string& subtitle)
{
    Canvas canvas(1024, 1024);
    const int height = canvas.Text(SerifItalic, 170, "Quietmoor", 512.0f, 380.0f, Moonlight, 14,
                                   WithAlpha(WispBlue, 0.55f));
    const float rule = 380.0f + height + 10.0f;
    canvas.Line(250.0f, rule, 774.0f, rule, 3.0f, WithAlpha(Moonlight, 0.8f));
    Wisp(canvas, 790.0f, rule, 7.0f);
    if (!subtitle.empty())
        canvas.Text(Serif, 44, subtitle, 512.0f, rule + 22.0f, WithAlpha(Moonlight, 0.85f));
    canvas.SavePng(path);
}

// A panel of centred lines over a dark translucent box.
void TextPanel(const std::string& path, const std::string& heading, const std::vector<std::string>& lines)
{
    Canvas canvas(1024, 1024);
    canvas.RoundedBox(112.0f, 200.0f, 912.0f, 824.0f, 36.0f, {0.02f, 0.04f, 0.08f, 0.72f});
    float y = 240.0f;
    y += canvas.Text(SerifItalic, 72, heading, 512.0f, y, Moonlight, 8, WithAlpha(WispBlue, 0.45f)) + 24.0f;
    canvas.Line(300.0f, y, 724.0f, y, 2.0f, WithAlpha(Moonlight, 0.6f));
    y += 30.0f;
    for (const std::string& line : lines)
        y += line.empty() ? 22.0f : canvas.Text(Serif, 34, line, 512.0f, y, Moonlight) + 8.0f;
    canvas.SavePng(path);
}

// A moon of radius r at (x, y) less the disc of radius biteR at (biteX, biteY).
void Crescent(Canvas& canvas, float x, float y, float r, float biteX, float biteY, float biteR, const Paint& c)
{
    for (int py = static_cast<int>(y - r) - 1; py <= static_cast<int>(y + r) + 1; ++py)
    {
        for (int px = static_cast<int>(x - r) - 1; px <= static_cast<int>(x + r) + 1; ++px)
        {
            const float moon = std::clamp(r + 0.5f - std::hypot(px + 0.5f - x, py + 0.5f - y), 0.0f, 1.0f);
            const float bite = std::clamp(biteR + 0.5f - std::hypot(px + 0.5f - biteX, py + 0.5f - biteY), 0.0f, 1.0f);
            canvas.Blend(px, py, c, moon * (1.0f - bite));
        }
    }
}

// The studio's mark: a crescent moon inside a ring, a wisp beside it, the
// name under it; white on clear so it shows on the splash's black.
void StudioLogo(const std::string& path)
{
    Canvas canvas(1024, 1024);
    const Paint white{1.0f, 1.0f, 1.0f, 1.0f};
    canvas.Ring(512.0f, 420.0f, 232.0f, 252.0f, white);
    Crescent(canvas, 512.0f, 420.0f, 170.0f, 575.0f, 380.0f, 150.0f, white);
    Wisp(canvas, 640.0f, 330.0f, 16.0f);
    canvas.Text(SerifBold, 110, "O R L M A R K", 512.0f, 720.0f, white);
    canvas.Text(Sans, 40, "G A M E S", 512.0f, 860.0f, WithAlpha(white, 0.8f));
    canvas.SavePng(path);
}

// The partner's mark: three letters in a rounded frame.
void PartnerLogo(const std::string& path)
{
    Canvas canvas(1024, 1024);
    const Paint white{1.0f, 1.0f, 1.0f, 1.0f};
    canvas.RoundedBox(232.0f, 262.0f, 792.0f, 662.0f, 60.0f, white);
    canvas.RoundedBox(252.0f, 282.0f, 772.0f, 642.0f, 44.0f, {0.06f, 0.07f, 0.1f, 1.0f});
    canvas.Text(SerifBold, 230, "QRB", 512.0f, 320.0f, white);
    canvas.Text(Serif, 46, "quiet reed builders", 512.0f, 700.0f, WithAlpha(white, 0.85f));
    canvas.SavePng(path);
}

// The window's icon: the moon and the wisp on a night disc.
void Icon(const std::string& path)
{
    Canvas canvas(64, 64);
    canvas.Disc(32.0f, 32.0f, 30.0f, {0.05f, 0.08f, 0.18f, 1.0f}, 1.0f);
    Crescent(canvas, 30.0f, 32.0f, 18.0f, 37.0f, 27.0f, 15.0f, Moonlight);
    Wisp(canvas, 44.0f, 22.0f, 3.0f);
    canvas.SaveIco(path);
}

void MakeAll(const std::string& images, const std::string& icon)
{
    Icon(icon);
    NightMoor(images + "/bg7_test2.png");
    HillLayer(images + "/moor_hills_far.png", 150.0f, 40.0f, 1.0f, {0.1f, 0.14f, 0.19f, 1.0f});
    HillLayer(images + "/moor_hills_near.png", 190.0f, 30.0f, 3.3f, {0.05f, 0.07f, 0.09f, 1.0f});
    LinearFalloff(images + "/LinearFalloff.png");
    TitlePicture(images + "/title1b.png", "");
    TitlePicture(images + "/Title.png", "the developer's playground");
    TextPanel(images + "/Credits.png", "Credits",
              {"A game by Orlmark Games", "", "Design, code and engine", "the Quietmoor team", "",
               "Pictures, meshes and sounds", "made with our own tools", "", "Thank you for playing"});
    TextPanel(images + "/HowToPlay.png", "How to Play",
              {"A and D: walk        W: jump", "Walk into a balloon or a fire jar", "to carry it; E throws it ahead",
               "A balloon makes you light", "A fire jar calms the watchers", "Stay in the dark: a lit fox is seen",
               "Let go of Space: slow time, click to pick,", "drag with the mouse, E and Q to resize",
               "Escape: pause"});
    StudioLogo(images + "/Orlmark_White_1024.png");
    PartnerLogo(images + "/QRB_Logo.png");
}
}

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        VantorEngine::Log::Line("usage: artmaker <images folder> <TrueType fonts folder> <icon file>");
        return 2;
    }
    const std::string fonts = argv[2];
    Serif = fonts + "/LiberationSerif-Regular.ttf";
    SerifBold = fonts + "/LiberationSerif-Bold.ttf";
    SerifItalic = fonts + "/LiberationSerif-Italic.ttf";
    Sans = fonts + "/LiberationSans-Regular.ttf";
    if (SDL_Init(0) != 0 || TTF_Init() != 0)
        return 1;
    MakeAll(argv[1], argv[3]);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
