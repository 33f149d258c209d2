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
#include "engine/platform/Process.h"
#include "tools/artmaker/Canvas.h"

namespace
{
using VantorEngine::RandomFloat;
using VantorEngine::RandomInt;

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

// Lines of a panel: the top of a band of lines, and the lines themselves.
struct PanelBand
{
    float Top;
    std::vector<std::string> Lines;
};

// The size of a panel's words: their point size, the distance from line to
// line and the room the heading takes, in pixels of the 1024-pixel picture.
struct PanelType
{
    int LineSize;
    float LineGap;
    float HeadingSize;
    float HeadingHeight;
};

// Capital letters of 48-point words stand 31 pixels tall in the picture,
// which the menu screens draw 864 pixels high on a 720-pixel window: 26 on
// the screen. The window shows rows 86 to 938 of the picture's 1024.
const PanelType MenuType{48, 52.0f, 64, 96.0f};
// The ending draws the credits 720 pixels high, so they are set in 64
// points: 30 pixels on the screen there, 36 on the menu screens.
const PanelType CreditsType{64, 78.0f, 80, 124.0f};

// Centred lines in bands, each over a dark box that keeps the words readable
// whatever lies behind the picture; the first band opens with the heading.
// The screens light their pictures at half strength: white words over a
// black box still stand at more than 5 to 1.
void TextPanel(const std::string& path, const std::string& heading, const PanelType& type,
               const std::vector<PanelBand>& bands)
{
    const Paint box{0.0f, 0.005f, 0.02f, 0.95f};
    const Paint words{1.0f, 1.0f, 0.97f, 1.0f};
    Canvas canvas(1024, 1024);
    for (std::size_t band = 0; band < bands.size(); ++band)
    {
        const float headingRoom = band == 0 ? type.HeadingHeight : 0.0f;
        const float bottom = bands[band].Top + headingRoom + type.LineGap * bands[band].Lines.size();
        canvas.RoundedBox(96.0f, bands[band].Top - 16.0f, 928.0f, bottom + type.LineGap * 0.25f, 28.0f, box);
    }
    float y = bands.front().Top;
    canvas.Text(SerifItalic, static_cast<int>(type.HeadingSize), heading, 512.0f, y - 8.0f, words, 6,
                WithAlpha(WispBlue, 0.3f));
    const float rule = y + type.HeadingHeight - 14.0f;
    canvas.Line(330.0f, rule, 694.0f, rule, 2.0f, WithAlpha(Moonlight, 0.6f));
    for (std::size_t band = 0; band < bands.size(); ++band)
    {
        y = bands[band].Top + (band == 0 ? type.HeadingHeight : 0.0f);
        for (const std::string& line : bands[band].Lines)
        {
            canvas.Text(Serif, type.LineSize, line, 512.0f, y, words);
            y += type.LineGap;
        }
    }
    canvas.SavePng(path);
}

// The corners of a rough stone of radius r round the origin, at radii
// between 0.75 r and r, wider than tall.
std::vector<float> RockOutline(float r)
{
    const int corners = RandomInt(7, 10);
    std::vector<float> outline;
    for (int i = 0; i < corners; ++i)
    {
        const float angle = 6.2831853f * (i + RandomFloat(-0.3f, 0.3f)) / corners;
        const float reach = r * RandomFloat(0.75f, 1.0f);
        outline.push_back(std::cos(angle) * reach * 1.3f);
        outline.push_back(std::sin(angle) * reach);
    }
    return outline;
}

// A stone of that outline at (x, y), lit from above: its top edge paler
// than its body.
void Rock(Canvas& canvas, std::vector<float> outline, float x, float y, const Paint& body)
{
    float top = 0.0f;
    for (std::size_t i = 0; i < outline.size(); i += 2)
    {
        outline[i] += x;
        outline[i + 1] += y;
        top = std::min(top, outline[i + 1] - y);
    }
    canvas.Polygon(outline, {body.R * 1.8f, body.G * 1.8f, body.B * 1.8f, body.A});
    for (std::size_t i = 1; i < outline.size(); i += 2)
        outline[i] -= top * 0.18f;
    canvas.Polygon(outline, body);
}

// Paints draw(x) at x and one picture width either side, so a picture laid
// side by side with itself shows no seam.
void Wrapped(const Canvas& canvas, float x, const std::function<void(float)>& draw)
{
    for (const float shift : {-1.0f, 0.0f, 1.0f})
        draw(x + shift * canvas.Width());
}

// The moor under a level, laid behind the ground from its top line down: a
// bank of fog, peat and stones, then the black water of a bog with more
// stones, so a gap in the ground opens onto the moor's depths. Its sides
// meet when pictures are laid side by side.
void MoorDepths(const std::string& path)
{
    Canvas canvas(1024, 1024);
    const Paint peat{0.06f, 0.07f, 0.075f, 1.0f};
    const Paint deep{0.015f, 0.02f, 0.03f, 1.0f};
    const Paint water{0.02f, 0.04f, 0.06f, 1.0f};
    for (int y = 60; y < 1024; ++y)
    {
        const float t = (y - 60.0f) / 964.0f;
        const Paint row{peat.R + (deep.R - peat.R) * t, peat.G + (deep.G - peat.G) * t, peat.B + (deep.B - peat.B) * t,
                        1.0f};
        // The top rows fade in, so the bank has no hard edge.
        const float cover = std::min(1.0f, (y - 60.0f) / 50.0f);
        for (int x = 0; x < 1024; ++x)
            canvas.Blend(x, y, row, cover);
    }
    std::vector<float> surface(1024);
    for (int x = 0; x < 1024; ++x)
        surface[x] = 470.0f + 10.0f * std::sin(x * 6.2831853f / 512.0f) + 6.0f * std::sin(x * 6.2831853f / 128.0f);
    canvas.FillBelow(surface, water);
    for (int line = 0; line < 70; ++line)
    {
        const float x = RandomFloat(0.0f, 1024.0f);
        const float y = RandomFloat(490.0f, 700.0f);
        const float length = RandomFloat(20.0f, 70.0f);
        const Paint ripple{0.45f, 0.55f, 0.65f, RandomFloat(0.08f, 0.22f)};
        Wrapped(canvas, x, [&](float at) { canvas.Line(at, y, at + length, y, 1.5f, ripple); });
    }
    for (int i = 0; i < 26; ++i)
    {
        const float x = RandomFloat(0.0f, 1024.0f);
        const bool inBank = i < 16;
        const float y = inBank ? RandomFloat(130.0f, 440.0f) : RandomFloat(560.0f, 980.0f);
        const float r = RandomFloat(14.0f, inBank ? 46.0f : 60.0f);
        const float shade = RandomFloat(0.09f, 0.14f);
        const Paint stone{shade, shade * 1.05f, shade * 1.2f, 1.0f};
        const std::vector<float> outline = RockOutline(r);
        Wrapped(canvas, x, [&](float at) { Rock(canvas, outline, at, y, stone); });
    }
    for (int i = 0; i < 10; ++i)
    {
        const float x = 51.2f + i * 102.4f;
        canvas.Glow(x, 110.0f, 130.0f, {0.5f, 0.58f, 0.66f, 0.16f});
        canvas.Glow(x + 51.2f, 480.0f, 110.0f, {0.5f, 0.58f, 0.66f, 0.1f});
    }
    canvas.SavePng(path);
}

// A bank of heaped stones and heather closing the moor at one end of a
// level, the steep side towards the level; its foot sinks into the depths.
void MoorBank(const std::string& path, bool levelToTheRight)
{
    Canvas canvas(1024, 1024);
    std::vector<float> ridge(1024);
    for (int x = 0; x < 1024; ++x)
    {
        const float fromLevel = levelToTheRight ? 1023.0f - x : static_cast<float>(x);
        // Rises from the level's side and levels off away from it.
        const float rise = std::min(1.0f, fromLevel / 560.0f);
        ridge[x] = 1024.0f - 820.0f * std::sqrt(rise) + 14.0f * std::sin(x * 0.045f);
    }
    const Paint earth{0.05f, 0.06f, 0.065f, 1.0f};
    canvas.FillBelow(ridge, earth);
    for (int i = 0; i < 60; ++i)
    {
        const float x = RandomFloat(0.0f, 1024.0f);
        const float y = RandomFloat(ridge[static_cast<size_t>(x)] + 20.0f, 1000.0f);
        const float shade = RandomFloat(0.09f, 0.16f);
        Rock(canvas, RockOutline(RandomFloat(18.0f, 64.0f)), x, y, {shade, shade * 1.05f, shade * 1.2f, 1.0f});
    }
    Heather(canvas, ridge, {0.08f, 0.11f, 0.09f, 1.0f}, 160);
    for (int i = 0; i < 6; ++i)
        canvas.Glow(RandomFloat(0.0f, 1024.0f), RandomFloat(780.0f, 960.0f), 220.0f, {0.5f, 0.58f, 0.66f, 0.14f});
    canvas.SavePng(path);
}

// Fog that drifts over the ends of a level: soft, pale and thin.
void MoorFog(const std::string& path)
{
    Canvas canvas(512, 256);
    for (int i = 0; i < 9; ++i)
        canvas.Glow(RandomFloat(120.0f, 392.0f), RandomFloat(100.0f, 156.0f), RandomFloat(70.0f, 110.0f),
                    {0.62f, 0.7f, 0.78f, 0.2f});
    canvas.SavePng(path);
}

// The night over the levels: deep blue to a paler rim, and stars.
void MoorSky(const std::string& path)
{
    Canvas canvas(1024, 512);
    canvas.VerticalGradient({0.01f, 0.02f, 0.06f, 1.0f}, {0.09f, 0.12f, 0.2f, 1.0f});
    Stars(canvas, 220, 380.0f);
    canvas.SavePng(path);
}

// The board under a sign's words: dark weathered wood in a paler frame,
// nearly opaque so the words stand out from any night behind them.
void SignBoard(const std::string& path)
{
    // The board stands in the right half and a sliver left of the middle,
    // the margin before the words: the levels centre the picture on the
    // words' left edge, where the board's fade is measured as the words' is,
    // so that both fade together.
    constexpr float Left = 512.0f - 40.0f;
    Canvas canvas(1024, 160);
    canvas.RoundedBox(Left + 2.0f, 2.0f, 1022.0f, 158.0f, 22.0f, {0.32f, 0.24f, 0.15f, 1.0f});
    canvas.RoundedBox(Left + 8.0f, 8.0f, 1016.0f, 152.0f, 17.0f, {0.07f, 0.055f, 0.045f, 0.97f});
    for (int grain = 0; grain < 14; ++grain)
    {
        const float y = RandomFloat(16.0f, 144.0f);
        const float x = RandomFloat(Left + 16.0f, Left + 300.0f);
        canvas.Line(x, y, x + RandomFloat(60.0f, 190.0f), y, 1.5f, {0.11f, 0.085f, 0.065f, 1.0f});
    }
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
    TitlePicture(images + "/Title.png", "a fox, a wisp and the way home");
    // The menu screens and the ending show the credits alike.
    TextPanel(images + "/Credits.png", "Credits", CreditsType,
              {{250.0f,
                {"A game by Orlmark Games", "Made by the Quietmoor team", "With tools of our own",
                 "Thank you for playing"}}});
    // Above the fox's floor (row 666) and below it: the fox, the balloon and
    // the fire jar run and rest between the two bands, never over the words,
    // and the bands keep clear of the window's edges.
    TextPanel(images + "/HowToPlay.png", "How to Play", MenuType,
              {{132.0f,
                {"A and D walk, W jumps", "Touch a balloon or fire jar to carry it", "E throws what you carry",
                 "A balloon lifts you, a jar calms a watcher"}},
               {690.0f,
                {"Space switches the slow mode on and off", "In it, click and drag a stone near you;",
                 "R grows it, F shrinks it", "Escape pauses the game"}}});
    StudioLogo(images + "/Orlmark_White_1024.png");
    PartnerLogo(images + "/QRB_Logo.png");
    MoorDepths(images + "/moor_ground.png");
    MoorBank(images + "/moor_bank_start.png", true);
    MoorBank(images + "/moor_bank_end.png", false);
    MoorFog(images + "/moor_fog.png");
    MoorSky(images + "/moor_sky.png");
    SignBoard(images + "/SignBoard.png");
}
}

int main(int argc, char** argv)
{
    VantorEngine::Platform::Process::IgnoreWriteFailureSignals();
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
