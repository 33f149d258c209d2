/*
 * Paints shapes and text into a grid of float RGBA pixels and writes the result as a PNG or an
 * icon. A stroke works out how much of a pixel it covers, from a distance, a sample count or a
 * font's alpha, and hands that coverage to Blend, which composites it into Pixels. Blend also
 * drops positions off the canvas, so strokes may hang over the edges. Disc, Ring, RoundedBox and
 * Line share FillByDistance and differ in the distance they pass it. Both savers read the picture
 * through Bytes, so rounding to 8 bits happens at saving and not while strokes pile up.
 */
#include "tools/artmaker/Canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/modules/FileSystem.h"

namespace
{
float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// Mixes alpha along with the colours. t is not clamped here, so it has to lie in 0..1: 0 gives a,
// 1 gives b.
Paint Mix(const Paint& a, const Paint& b, float t)
{
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
}

struct SurfaceDeleter
{
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The text's coverage as one float per pixel, or empty when the font fails.
std::vector<float> RenderCoverage(const std::string& font, int pointSize, const std::string& text, int& w, int& h)
{
    // Starts the font library on first use, so callers that only paint need no set-up of their
    // own.
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        return {};
    TTF_Font* face = TTF_OpenFont(font.c_str(), pointSize);
    if (!face)
    {
        VantorEngine::Log::Line("Cannot open font " + font);
        return {};
    }
    Surface rendered(TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{255, 255, 255, 255}));
    // The rendered surface owns its pixels, so the font can be closed before they are read.
    TTF_CloseFont(face);
    if (!rendered)
        return {};
    // In RGBA32 the bytes lie in memory as R, G, B, A on any machine, which is why the loop below
    // finds alpha at byte 3 of a pixel.
    Surface rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    w = rgba->w;
    h = rgba->h;
    std::vector<float> coverage(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
    {
        // Rows are stepped by pitch and not by w * 4, because a surface may pad its rows.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < w; ++x)
            coverage[static_cast<size_t>(y) * w + x] = row[x * 4 + 3] / 255.0f;
    }
    return coverage;
}
}

// Starts fully transparent. The zeros are spelled out because a default Paint is opaque black.
Canvas::Canvas(int width, int height) : W(width), H(height), Pixels(static_cast<size_t>(width) * height, Paint{0, 0, 0, 0})
{
}

void Canvas::Blend(int x, int y, const Paint& c, float coverage)
{
    if (!Inside(x, y))
        return;
    // Leaving on zero alpha also keeps outA above zero, so the division in over is defined even on
    // an empty pixel.
    const float a = Clamp01(c.A * coverage);
    if (a <= 0.0f)
        return;
    Paint& d = At(x, y);
    // "Over" on straight alpha: weigh the colours by their alphas.
    const float outA = a + d.A * (1.0f - a);
    // Half-transparent white (a = 0.5) over half-transparent black (d.A = 0.5) gives outA = 0.5 +
    // 0.5 * 0.5 = 0.75 and a colour of 0.5 / 0.75 = 0.67, not 0.5, since the white on top weighs
    // more.
    const auto over = [&](float src, float dst) { return (src * a + dst * d.A * (1.0f - a)) / outA; };
    d = {over(c.R, d.R), over(c.G, d.G), over(c.B, d.B), outA};
}

void Canvas::VerticalGradient(const Paint& top, const Paint& bottom)
{
    for (int y = 0; y < H; ++y)
    {
        // Dividing by H - 1 makes the last row exactly the bottom colour: with H = 5, row 2 gets t
        // = 0.5. A picture one row high takes the top colour instead of dividing by zero.
        const Paint row = Mix(top, bottom, H > 1 ? static_cast<float>(y) / (H - 1) : 0.0f);
        for (int x = 0; x < W; ++x)
            Blend(x, y, row);
    }
}

// The template can be defined here and not in the header because it is private and its callers are
// all in this file.
template <typename Distance>
void Canvas::FillByDistance(float x0, float y0, float x1, float y1, const Paint& c, Distance d)
{
    // The box is widened by a pixel and then cut to the canvas, so partly covered edge pixels are
    // visited but no time is spent off the picture.
    const int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int top = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int right = std::min(W - 1, static_cast<int>(std::ceil(x1)) + 1);
    const int bottom = std::min(H - 1, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = top; y <= bottom; ++y)
    {
        // Distance is taken at the pixel's centre. An edge through the centre (d = 0) covers half;
        // d = -0.5 or less covers fully and d = 0.5 or more not at all.
        for (int x = left; x <= right; ++x)
            Blend(x, y, c, Clamp01(0.5f - d(x + 0.5f, y + 0.5f)));
    }
}

void Canvas::Disc(float cx, float cy, float r, const Paint& c, float soft)
{
    // Dividing the distance by s stretches the one-pixel edge to s pixels, centred on r: with r =
    // 10 and soft = 4 the disc is solid up to 8 and gone at 12. The floor of 1 keeps the edge
    // antialiased and avoids dividing by zero.
    const float s = std::max(soft, 1.0f);
    FillByDistance(cx - r - s, cy - r - s, cx + r + s, cy + r + s, c, [&](float px, float py) {
        return (std::hypot(px - cx, py - cy) - r) / s;
    });
}

void Canvas::Glow(float cx, float cy, float r, const Paint& c)
{
    for (int y = std::max(0, static_cast<int>(cy - r)); y <= std::min(H - 1, static_cast<int>(cy + r)); ++y)
    {
        // The loops visit the square around the circle; in its corners the distance exceeds r, so
        // the clamp gives 0 and Blend leaves them alone.
        for (int x = std::max(0, static_cast<int>(cx - r)); x <= std::min(W - 1, static_cast<int>(cx + r)); ++x)
            Blend(x, y, c, Clamp01(1.0f - std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r));
    }
}

void Canvas::Ring(float cx, float cy, float inner, float outer, const Paint& c)
{
    // The ring is treated as a band of half-width half around the middle radius. With radii 8 and
    // 12, a point at distance 11 gives |11 - 10| - 2 = -1, which is inside.
    const float middle = (inner + outer) * 0.5f;
    const float half = (outer - inner) * 0.5f;
    FillByDistance(cx - outer, cy - outer, cx + outer, cy + outer, c, [&](float px, float py) {
        return std::fabs(std::hypot(px - cx, py - cy) - middle) - half;
    });
}

void Canvas::FillBelow(const std::vector<float>& heights, const Paint& c)
{
    for (int x = 0; x < W && x < static_cast<int>(heights.size()); ++x)
    {
        // A height of 3.25 starts at row 3 with coverage 4 - 3.25 = 0.75, and the rows below are
        // full. Columns past the end of heights stay untouched.
        for (int y = std::max(0, static_cast<int>(heights[x])); y < H; ++y)
            Blend(x, y, c, Clamp01(y + 1.0f - heights[x]));
    }
}

void Canvas::RoundedBox(float x0, float y0, float x1, float y1, float radius, const Paint& c)
{
    const float cx = (x0 + x1) * 0.5f;
    const float cy = (y0 + y1) * 0.5f;
    // hx and hy are half the size of an inner box shrunk by radius on each side. The distance to
    // that box minus radius rounds the corners: a box 40 wide with radius 6 has hx = 14, so a
    // point 17 right of the centre gives 3 - 6 = -3.
    const float hx = (x1 - x0) * 0.5f - radius;
    const float hy = (y1 - y0) * 0.5f - radius;
    FillByDistance(x0, y0, x1, y1, c, [&](float px, float py) {
        const float qx = std::max(std::fabs(px - cx) - hx, 0.0f);
        const float qy = std::max(std::fabs(py - cy) - hy, 0.0f);
        return std::hypot(qx, qy) - radius;
    });
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, const Paint& c)
{
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    // The floor stops a line of no length from dividing by zero; it then comes out as a round dot.
    const float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
    const float half = width * 0.5f;
    FillByDistance(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
                   std::max(y0, y1) + half, c, [&](float px, float py) {
                       // t is the nearest place along the stroke. Clamping it to the end points is
                       // what rounds the ends: on a line from (0, 0) to (10, 0), the point (12, 0)
                       // gets t = 1 and a distance of 2.
                       const float t = Clamp01(((px - x0) * dx + (py - y0) * dy) / lengthSquared);
                       return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) - half;
                   });
}

// Gathers a whole pixel row of coverage before blending, so a translucent colour is applied once
// per pixel. Points come as x, y pairs, and fewer than three draw nothing.
void Canvas::Polygon(const std::vector<float>& xy, const Paint& c)
{
    const size_t n = xy.size() / 2;
    if (n < 3)
        return;
    float top = xy[1];
    float bottom = xy[1];
    for (size_t i = 0; i < n; ++i)
    {
        top = std::min(top, xy[2 * i + 1]);
        bottom = std::max(bottom, xy[2 * i + 1]);
    }
    constexpr int Samples = 4;
    std::vector<float> coverage(static_cast<size_t>(W));
    for (int y = std::max(0, static_cast<int>(top)); y <= std::min(H - 1, static_cast<int>(bottom)); ++y)
    {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        for (int sy = 0; sy < Samples; ++sy)
        {
            const float py = y + (sy + 0.5f) / Samples;
            // Every edge that crosses this sample row flips what lies right of it.
            std::vector<float> crossings;
            for (size_t i = 0, j = n - 1; i < n; j = i++)
            {
                const float ya = xy[2 * i + 1], yb = xy[2 * j + 1];
                // Comparing with > on both ends counts a corner shared by two edges consistently
                // and skips level edges, so yb - ya is not zero below. A closed outline then
                // crosses a row an even number of times, which the pairing relies on.
                if ((ya > py) != (yb > py))
                    crossings.push_back(xy[2 * i] + (py - ya) / (yb - ya) * (xy[2 * j] - xy[2 * i]));
            }
            std::sort(crossings.begin(), crossings.end());
            for (size_t k = 0; k + 1 < crossings.size(); k += 2)
            {
                for (int sx = 0; sx < W * Samples; ++sx)
                {
                    const float px = (sx + 0.5f) / Samples;
                    // A sample adds 1/16, so a pixel with all 16 samples inside reaches 1.
                    if (px >= crossings[k] && px < crossings[k + 1])
                        coverage[sx / Samples] += 1.0f / (Samples * Samples);
                }
            }
        }
        for (int x = 0; x < W; ++x)
            Blend(x, y, c, coverage[x]);
    }
}

int Canvas::Text(const std::string& font, int pointSize, const std::string& text, float cx, float y, const Paint& c,
                 int glowRadius, const Paint& glow)
{
    int w = 0;
    int h = 0;
    const std::vector<float> coverage = RenderCoverage(font, pointSize, text, w, h);
    if (coverage.empty())
        return 0;
    // cx is the middle of the rendered surface.
    const int left = static_cast<int>(cx - w * 0.5f);
    const int top = static_cast<int>(y);
    if (glowRadius > 0)
    {
        // A box blur of the coverage, wide enough to read as a halo.
        for (int ty = -glowRadius; ty < h + glowRadius; ++ty)
        {
            for (int tx = -glowRadius; tx < w + glowRadius; ++tx)
            {
                float sum = 0.0f;
                int count = 0;
                // Stepping by 2 takes about a quarter of the samples: radius 4 reads offsets -4,
                // -2, 0, 2 and 4, which is 25 samples instead of 81.
                for (int oy = -glowRadius; oy <= glowRadius; oy += 2)
                {
                    for (int ox = -glowRadius; ox <= glowRadius; ox += 2)
                    {
                        const int sx = tx + ox;
                        const int sy = ty + oy;
                        // Samples outside the text count as zero coverage, which makes the halo
                        // fade outwards.
                        ++count;
                        if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                            sum += coverage[static_cast<size_t>(sy) * w + sx];
                    }
                }
                Blend(left + tx, top + ty, glow, sum / count);
            }
        }
    }
    // The letters go on after the glow so that they stay on top of it.
    for (int ty = 0; ty < h; ++ty)
    {
        for (int tx = 0; tx < w; ++tx)
            Blend(left + tx, top + ty, c, coverage[static_cast<size_t>(ty) * w + tx]);
    }
    return h;
}

std::vector<unsigned char> Canvas::Bytes() const
{
    std::vector<unsigned char> bytes;
    bytes.reserve(Pixels.size() * 4);
    for (const Paint& p : Pixels)
    {
        // Rounds to the nearest step, so 0.5 becomes 127.5 and then 128. The colours stay
        // straight, not multiplied by alpha.
        for (float channel : {p.R, p.G, p.B, p.A})
            bytes.push_back(static_cast<unsigned char>(std::lround(Clamp01(channel) * 255.0f)));
    }
    return bytes;
}

bool Canvas::SavePng(const std::string& path) const
{
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface)
        return false;
    const std::vector<unsigned char> bytes = Bytes();
    // Copies row by row because the surface's pitch need not equal W * 4.
    for (int y = 0; y < H; ++y)
        std::copy_n(bytes.begin() + static_cast<long>(y) * W * 4, W * 4, static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0)
    {
        VantorEngine::Log::Line("Cannot write " + path + ": " + SDL_GetError());
        return false;
    }
    VantorEngine::Log::Line("Wrote " + path);
    return true;
}

bool Canvas::SaveIco(const std::string& path) const
{
    std::ostringstream file(std::ios::binary);
    // Writes the lowest byte first whatever the machine's own order, so put(22, 4) gives 22, 0, 0,
    // 0.
    const auto put = [&file](unsigned value, int size) {
        for (int i = 0; i < size; ++i)
            file.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const unsigned colourBytes = static_cast<unsigned>(W * H * 4);
    // Rows of the "and" mask are padded to four bytes; some readers take
    // only the mask's transparency, so it marks the mostly clear pixels.
    const int maskRow = ((W + 31) / 32) * 4;
    const unsigned maskBytes = static_cast<unsigned>(maskRow * H);
    const std::vector<unsigned char> bytes = Bytes();
    put(0, 2), put(1, 2), put(1, 2);
    // Width and height get one byte each here, so neither may exceed 255.
    put(static_cast<unsigned>(W), 1), put(static_cast<unsigned>(H), 1), put(0, 1), put(0, 1);
    // The picture starts at byte 22, after the 6 bytes of the file header and this 16-byte entry.
    // A 32 by 32 icon has a picture size of 40 + 4096 + 128 = 4264.
    put(1, 2), put(32, 2), put(40 + colourBytes + maskBytes, 4), put(22, 4);
    // The picture's header counts the colour and mask halves in its height.
    put(40, 4), put(static_cast<unsigned>(W), 4), put(static_cast<unsigned>(2 * H), 4), put(1, 2), put(32, 2);
    for (int i = 0; i < 6; ++i)
        put(0, 4);
    // The format stores rows bottom up and colours as blue, green, red, alpha, so both orders are
    // turned round here.
    for (int y = H - 1; y >= 0; --y)
    {
        for (int x = 0; x < W; ++x)
        {
            const unsigned char* p = &bytes[(static_cast<size_t>(y) * W + x) * 4];
            file.put(static_cast<char>(p[2])), file.put(static_cast<char>(p[1]));
            file.put(static_cast<char>(p[0])), file.put(static_cast<char>(p[3]));
        }
    }
    for (int y = H - 1; y >= 0; --y)
    {
        std::vector<unsigned char> row(static_cast<size_t>(maskRow));
        for (int x = 0; x < W; ++x)
        {
            if (bytes[(static_cast<size_t>(y) * W + x) * 4 + 3] < 128)
                row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        }
        file.write(reinterpret_cast<const char*>(row.data()), maskRow);
    }
    if (!VantorEngine::Modules::FileSystem::WriteFile(path, file.str()))
        return false;
    VantorEngine::Log::Line("Wrote " + path);
    return true;
}
