#pragma once

// One character of a bitmap font: where it lies on its page and how it is
// placed. A glyph no character record filled stays empty: drawn, it shows
// nothing and does not move the pen.

#include "engine/graphics/TextureRegion.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
struct Glyph
{
    char ID = 0;
    TextureRegion Region;
    // (xoffset, yoffset) in pixels.
    Vector Offset;
    int XAdvance = 0;
    float Width = 0.0f;
    float Height = 0.0f;
};
}
