/*
 * Keeps an off-screen picture of the window's size and a grid of the cells drawn into. A frame
 * binds and clears it, marks cells through GetDrawn as it draws, then lays just those cells over
 * the bound target.
 */
#include "engine/levelcomponents/InterfaceLayer.h"

#include "engine/components/Camera.h"
#include "engine/rendering/RenderState.h"
#include "engine/rendering/RenderTarget.h"

namespace VantorEngine::LevelComponents
{
namespace
{
int WindowWidth()
{
    return static_cast<int>(Components::Camera::WindowSize().x);
}

int WindowHeight()
{
    return static_cast<int>(Components::Camera::WindowSize().y);
}
}

InterfaceLayer::InterfaceLayer()
    : Target(std::make_unique<RenderTarget>(WindowWidth(), WindowHeight(), "ERROR CREATING UI FRAMEBUFFER"))
{
}

// Defined here, where RenderTarget is a complete type, because unique_ptr must be able to delete
// it.
InterfaceLayer::~InterfaceLayer() = default;

void InterfaceLayer::Bind() const
{
    Target->Bind();
}

void InterfaceLayer::Resize()
{
    Target->Resize(WindowWidth(), WindowHeight());
}

void InterfaceLayer::Clear(RenderState& state, bool everywhere)
{
    state.Clear(Color(0.0f, 0.0f, 0.0f, 0.0f));
    // The grid takes the window's current size on each clear, even when the target has not been
    // resized.
    Drawn.Reset(WindowWidth(), WindowHeight());
    // Drawn at another size, the layer may reach past the cells it marks.
    if (everywhere || !Target->HasSize(WindowWidth(), WindowHeight()))
        Drawn.MarkAll();
}

CellGrid& InterfaceLayer::GetDrawn()
{
    return Drawn;
}

void InterfaceLayer::LayOver(RenderState& state)
{
    if (!Drawn.IsEmpty())
        state.LayTexture(*Target, Drawn);
}
}
