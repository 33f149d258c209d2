#include "engine/levelcomponents/SpriteAreas.h"

#include "engine/graphics/Texture.h"

namespace VantorEngine::LevelComponents
{
namespace
{
// A scissored draw is a draw of its own, and its planning and the batch it
// ends cost about as much as blending a square of 64 pixels a side: only
// worth it for that many pixels spared or more.
constexpr int WorthSparing = 64 * 64;

// Texels to spare around a texture's visible or opaque texels: smooth
// sampling mixes in the texels beside them.
constexpr int TexelSlack = 1;

// What of part lies outside box, where that is a rectangle; part itself
// where it is not.
CellGrid::Run Beyond(CellGrid::Run part, const CellGrid::Run& box)
{
    const CellGrid::Run overlap = part.Within(box);
    if (overlap.IsEmpty())
        return part;
    if (overlap == part)
        return {};
    if (overlap.Left == part.Left && overlap.Right == part.Right)
    {
        if (overlap.Bottom == part.Bottom)
            part.Bottom = overlap.Top;
        else if (overlap.Top == part.Top)
            part.Top = overlap.Bottom;
    }
    else if (overlap.Bottom == part.Bottom && overlap.Top == part.Top)
    {
        if (overlap.Left == part.Left)
            part.Left = overlap.Right;
        else if (overlap.Right == part.Right)
            part.Right = overlap.Left;
    }
    return part;
}
}

bool SpriteAreas::Find(const Sprite& sprite, const Point* corners, int width, int height)
{
    const CellGrid::Run whole = CellGrid::Run::Around(corners, 4, width, height);
    Areas.clear();
    CellsVisited = 0;
    // Too small to spare enough of: one blended draw, which no other part of
    // the sprite can meet.
    if (whole.Area() < WorthSparing)
        return false;
    const CellGrid::Run visible = FindVisiblePixels(sprite, whole, width, height);
    // Outside the kept cells whatever the sprite leaves is painted over.
    Kept.clear();
    int keptArea = 0;
    if (sprite.Kept)
    {
        for (const CellGrid::Run& run : sprite.Kept->FindMarkedRuns(visible))
            if (const CellGrid::Run area = run.Within(visible); !area.IsEmpty())
            {
                Kept.push_back(area);
                keptArea += area.Area();
            }
        CellsVisited = sprite.Kept->GetCellsVisited();
    }
    if (!sprite.Kept || visible.Area() - keptArea < WorthSparing)
    {
        Kept.assign(1, visible);
        keptArea = visible.Area();
    }
    Blended.clear();
    for (const CellGrid::Run& area : Kept)
        Split(area, sprite.Opaque);
    // Drawn once per area, blended areas that met would blend twice where
    // they meet.
    CellGrid::SetApart(Blended);
    const int unblendedArea = LeaveToBlended();
    for (const CellGrid::Run& area : Blended)
        Areas.push_back({area, true});
    return whole.Area() - keptArea >= WorthSparing || unblendedArea >= WorthSparing;
}

const std::vector<SpriteAreas::Area>& SpriteAreas::Get() const
{
    return Areas;
}

int SpriteAreas::GetCellsVisited() const
{
    return CellsVisited;
}

void SpriteAreas::Split(const CellGrid::Run& area, const CellGrid::Run& opaque)
{
    // Within the opaque pixels the sprite is drawn without blending: what
    // leaks into or out of those parts lies on its opaque texels, which
    // blend to themselves, so they may meet anything. Only the parts around
    // them are blended, no further, so that they meet the blended parts of
    // other areas no more than they must.
    const CellGrid::Run inner = area.Within(opaque);
    if (inner.IsEmpty())
    {
        Blended.push_back(area);
        return;
    }
    Areas.push_back({inner, false});
    const CellGrid::Run around[4] = {{area.Left, inner.Top, area.Right, area.Top},
                                     {area.Left, area.Bottom, area.Right, inner.Bottom},
                                     {area.Left, inner.Bottom, inner.Left, inner.Top},
                                     {inner.Right, inner.Bottom, area.Right, inner.Top}};
    for (const CellGrid::Run& part : around)
        if (!part.IsEmpty())
            Blended.push_back(part);
}

int SpriteAreas::LeaveToBlended()
{
    // Set apart, the blended parts may have grown over unblended ones,
    // which they draw alike.
    int area = 0;
    std::size_t kept = 0;
    for (const Area& unblended : Areas)
    {
        CellGrid::Run rest = unblended.Scissor;
        for (const CellGrid::Run& box : Blended)
            rest = Beyond(rest, box);
        if (rest.IsEmpty())
            continue;
        Areas[kept++] = {rest, false};
        area += rest.Area();
    }
    Areas.resize(kept);
    return area;
}

CellGrid::Run SpriteAreas::FindVisiblePixels(const Sprite& sprite, const CellGrid::Run& whole, int width, int height)
{
    const Texture* texture = sprite.Picture;
    if (!texture || !sprite.ClearLeavesPixel)
        return whole;
    const Texture::TexelRect& texels = texture->GetVisibleTexels();
    const Texture::TexelRect all{0, 0, texture->GetWidth(), texture->GetHeight()};
    if (texels == all)
        return whole;
    // The quad spans -1 to 1 with t = 0 at its top.
    const float texelX = 2.0f / static_cast<float>(all.Right);
    const float texelY = 2.0f / static_cast<float>(all.Bottom);
    const float left = -1.0f + static_cast<float>(texels.Left - TexelSlack) * texelX;
    const float right = -1.0f + static_cast<float>(texels.Right + TexelSlack) * texelX;
    const float top = 1.0f - static_cast<float>(texels.Top - TexelSlack) * texelY;
    const float bottom = 1.0f - static_cast<float>(texels.Bottom + TexelSlack) * texelY;
    Point visible[4] = {Point(right, top), Point(left, top), Point(left, bottom), Point(right, bottom)};
    for (Point& corner : visible)
        corner = Point(sprite.Placement * corner);
    return CellGrid::Run::Around(visible, 4, width, height).Within(whole);
}
}
