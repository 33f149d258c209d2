#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/EntityID.h"
#include "engine/math/Point.h"

namespace VantorEngine
{
class Event;

namespace LevelComponents
{
class Renderer;
}

namespace Components
{
// The player's slow-motion transform mode. Releasing Space switches it on and
// off (a double click switches it on and picks at once); in the mode time runs
// at SlowMotionSpeed, a sound plays, and each mouse-button release picks the
// transformable object under the cursor within InfluenceRadius of the entity
// named "Player", switching on its dragging and scaling and showing its mesh
// edges. Holds its "KeyUp" and "MouseButtonUp" subscriptions for its life.
class TransformModeControls : public Component
{
public:
    // modeToggleKey is kept and saved only: the toggle is always Space.
    TransformModeControls(Entity& owner, float slowMotionSpeed, float normalSpeed, float influenceRadius,
                          int modeToggleKey, const std::string& transformModeSound);
    // Leaves the time scale and the mode sound as the mode would on leaving,
    // so a death, a restore or a level switch never keeps the game slowed.
    ~TransformModeControls() override;

    TransformModeControls(const TransformModeControls&) = delete;
    TransformModeControls& operator=(const TransformModeControls&) = delete;

    void Serialize(Serializer& serializer) override;
    // Missing keys read as 0 and "", so a file without "NormalSpeed" stops
    // scaled time when the mode is left.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Initialize() override;
    // The guides are drawn by the renderer through DrawGuides, after the
    // clear at the start of its frame, so there is nothing to do here.
    void Update() override;

    void OnKeyUp(const Event* event);
    void OnMouseButtonUp(const Event* event);

    void ToggleTransformMode();
    void EnterTransformMode();
    void ExitTransformMode();

    // In red: the outline of the picked object's box, centred on its
    // Transform, and in the mode the reach circle around the player.
    void DrawGuides(LevelComponents::Renderer& renderer) const;

    float SlowMotionSpeed;
    float NormalSpeed;
    float InfluenceRadius;
    int ModeToggleKey;
    std::string TransformModeSound;
    bool InTransformMode = false;
    bool HasSelection = false;
    // Looked up again at every use; kept after the pick is dropped.
    EntityID SelectedID = 0;

private:
    static constexpr int SpaceKey = 32;

    // Picks the object under the window position, or drops the pick with
    // the reason why it cannot be picked.
    void PickAt(const Point& windowPosition);
    void DropPick();
    // Switches the dragging, scaling and mesh edges of the entity with id,
    // each where present, when that entity still exists.
    static void SetTransformable(EntityID id, bool on);
};
}
}
