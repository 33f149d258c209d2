#pragma once

#include <string>
#include <vector>

// A colour as the painting tools use it: straight (not premultiplied) RGBA.
struct Paint
{
    float R = 0.0f;
    float G = 0.0f;
    float B = 0.0f;
    float A = 1.0f;
};

// A picture being painted, row 0 at the top. Every stroke blends over what is
// there, so pictures are built back to front.
class Canvas
{
public:
    Canvas(int width, int height);

    int Width() const { return W; }
    int Height() const { return H; }

    // Paints c over pixel (x, y) with coverage (0..1) times c.A.
    void Blend(int x, int y, const Paint& c, float coverage = 1.0f);

    // Rows blend from top to bottom.
    void VerticalGradient(const Paint& top, const Paint& bottom);
    // A disc of radius r whose edge fades over soft pixels.
    void Disc(float cx, float cy, float r, const Paint& c, float soft = 1.0f);
    // Alpha falls linearly from c.A at the centre to 0 at radius r.
    void Glow(float cx, float cy, float r, const Paint& c);
    // A ring between two radii, edges antialiased.
    void Ring(float cx, float cy, float inner, float outer, const Paint& c);
    // Everything below the curve (one height per column, from the top) in c.
    void FillBelow(const std::vector<float>& heights, const Paint& c);
    // An axis-aligned box with rounded corners.
    void RoundedBox(float x0, float y0, float x1, float y1, float radius, const Paint& c);
    // A straight stroke of the given width with round ends.
    void Line(float x0, float y0, float x1, float y1, float width, const Paint& c);
    // A convex or concave polygon, filled by the even-odd rule with 4x4
    // samples per pixel.
    void Polygon(const std::vector<float>& xy, const Paint& c);
    // Text in a TrueType font, centred on cx with its top at y; a glow of
    // glowRadius pixels is laid under it when glowRadius > 0. Returns the
    // height of the line (0 with a printed line when the font is unusable).
    int Text(const std::string& font, int pointSize, const std::string& text, float cx, float y, const Paint& c,
             int glowRadius = 0, const Paint& glow = {});

    // Writes a PNG with an alpha channel; false with a printed line on failure.
    bool SavePng(const std::string& path) const;
    // Writes a Windows icon of one 32-bit picture (at most 255 pixels wide).
    bool SaveIco(const std::string& path) const;

private:
    // The pixels as 8-bit R, G, B, A.
    std::vector<unsigned char> Bytes() const;

    Paint& At(int x, int y) { return Pixels[static_cast<size_t>(y) * W + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }
    // Blends c over every pixel of the box, covered as far as the signed
    // distance d(px, py) (negative inside) says: fully one pixel inside.
    template <typename Distance>
    void FillByDistance(float x0, float y0, float x1, float y1, const Paint& c, Distance d);

    int W;
    int H;
    std::vector<Paint> Pixels;
};
