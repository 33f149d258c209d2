#include "engine/levelcomponents/SpriteAreas.h"

#include "engine/graphics/Texture.h"

namespace VantorEngine::LevelComponents
{
namespace
{
// A scissored draw is a draw of its own: only worth it for a cell's worth of
// pixels spared or more.
constexpr int WorthSparing = CellGrid::CellSize * CellGrid::CellSize;

// Texels to spare around a texture's visible or opaque texels: smooth
// sampling mixes in the texels beside them.
constexpr int TexelSlack = 1;
}

bool SpriteAreas::Find(const Sprite& sprite, const Point* corners, int width, int height)
{
    const CellGrid::Run whole = CellGrid::Run::Around(corners, 4, width, height);
    const CellGrid::Run visible = FindVisiblePixels(sprite, whole, width, height);
    // Outside the kept cells whatever the sprite leaves is painted over.
    Kept.clear();
    int keptArea = 0;
    if (sprite.Kept)
        for (const CellGrid::Run& run : sprite.Kept->FindMarkedRuns())
            if (const CellGrid::Run area = run.Within(visible); !area.IsEmpty())
            {
                Kept.push_back(area);
                keptArea += area.Area();
            }
    if (!sprite.Kept || visible.Area() - keptArea < WorthSparing)
    {
        Kept.assign(1, visible);
        keptArea = visible.Area();
    }
    Areas.clear();
    Blended.clear();
    for (const CellGrid::Run& area : Kept)
        Split(area, sprite.Opaque);
    const bool unblended = !Areas.empty();
    // Drawn once per area, blended areas that met would blend twice where
    // they meet.
    CellGrid::SetApart(Blended);
    for (const CellGrid::Run& area : Blended)
        Areas.push_back({area, true});
    return whole.Area() - keptArea >= WorthSparing || unblended;
}

const std::vector<SpriteAreas::Area>& SpriteAreas::Get() const
{
    return Areas;
}

void SpriteAreas::Split(const CellGrid::Run& area, const CellGrid::Run& opaque)
{
    // Only an inner part as wide or as tall as the area is drawn without
    // blending, keeping the blended parts on either side of it apart; what
    // leaks into or out of it lies on its opaque texels, which blend to
    // themselves, so unblended parts may meet anything.
    const CellGrid::Run inner = area.Within(opaque);
    const bool wide = inner.Left == area.Left && inner.Right == area.Right;
    const bool tall = inner.Bottom == area.Bottom && inner.Top == area.Top;
    if (inner.Area() < WorthSparing || !(wide || tall))
    {
        Blended.push_back(area);
        return;
    }
    Areas.push_back({inner, false});
    const CellGrid::Run rows[2] = {{area.Left, area.Bottom, area.Right, inner.Bottom},
                                   {area.Left, inner.Top, area.Right, area.Top}};
    const CellGrid::Run columns[2] = {{area.Left, area.Bottom, inner.Left, area.Top},
                                      {inner.Right, area.Bottom, area.Right, area.Top}};
    for (const CellGrid::Run& part : wide ? rows : columns)
        if (!part.IsEmpty())
            Blended.push_back(part);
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
