#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Point.h"

namespace VantorEngine
{
class Event;

namespace Components
{
// Lets the player pull a picked object with the mouse: a left press on the
// object's box starts a drag, mouse motion sets the target, and every frame
// the body's velocity covers half of what is left to the target, which is
// held within the reach of the entity named "Player". Any release stops the
// body. The transform mode switches Active through SetActive; a level saved
// while the object is picked is saved as if it were not. Holds its three mouse
// subscriptions for its life.
class DragWithMouse : public Component
{
public:
    explicit DragWithMouse(Entity& owner);
    ~DragWithMouse() override;

    DragWithMouse(const DragWithMouse&) = delete;
    DragWithMouse& operator=(const DragWithMouse&) = delete;

    // Constructed and subscribed, as the component factory makes it.
    static std::unique_ptr<Component> Create(Entity& owner);

    void Serialize(Serializer& serializer) override;
    // A missing "Active" reads as false.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Initialize() override;
    // The pull. A frame of scaled time 0 leaves the velocity as it is.
    void Update() override;

    void OnMouseButtonDown(const Event* event);
    void OnMouseButtonUp(const Event* event);
    void OnMouseMotion(const Event* event);

    // The pick of the transform mode switches the pull on or off.
    void SetActive(bool active);

    // The reach used without a TransformModeControls on the player.
    static constexpr float DefaultReach = 5.0f;

    bool Active = false;
    bool Dragging = false;
    // Not reset when a drag starts: the last release's position, or the
    // origin, until the mouse moves.
    Point Target;

private:
    // Whether Active is the pick's, which no saved level keeps.
    bool Picked = false;
};
}
}
