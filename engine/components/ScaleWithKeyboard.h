#pragma once

#include <memory>
#include <string>

#include "engine/components/Collision.h"
#include "engine/components/GrowthSurvey.h"
#include "engine/core/Component.h"
#include "engine/math/Point.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
class Event;

namespace Components
{
// Grows and shrinks a picked object with two held keys: Scale rises and falls
// within [0, 1] at ScaleSpeed per second of real time, so slow motion does not
// slow it, and while Active the Transform scale is pinned between the base
// scale (Scale 0) and the base times MaxXScale and MaxYScale (Scale 1). The
// scaling sound plays exactly while it is Active with a scaling key held,
// however that ends (keys released, the pick dropped, the object deleted).
// The transform mode switches Active through SetActive. Holds its "KeyDown"
// and "KeyUp" subscriptions for its life.
class ScaleWithKeyboard : public Component
{
public:
    ScaleWithKeyboard(Entity& owner, bool active, float scaleSpeed, int scaleUpKey, int scaleDownKey, float maxXScale,
                      float maxYScale, float scale, const std::string& scaleSound);
    // Stops the scaling sound when it plays.
    ~ScaleWithKeyboard() override;

    ScaleWithKeyboard(const ScaleWithKeyboard&) = delete;
    ScaleWithKeyboard& operator=(const ScaleWithKeyboard&) = delete;

    // Constructed with the keys 'e' and 'q' and maxima 2, and initialised, as
    // the component factory makes it.
    static std::unique_ptr<Component> Create(Entity& owner);

    // Also stores the base scale, so a level saved while the object was
    // scaled (a checkpoint) does not take the scaled size for the base. A
    // level saved while the object is picked is saved as if it were not:
    // restored, it answers the keys only once it is picked again.
    void Serialize(Serializer& serializer) override;
    // Missing keys read as 0, false and "". Without a stored base scale (a
    // level file) the base is the Transform scale read before this element.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Subscribes, and takes the owner's Transform scale as the base.
    void Initialize() override;
    // While Active: moves Scale by the held keys, at most a quarter of a
    // second's worth a frame, and pins the Transform scale. A box grows about
    // its centre, moved off the walls beside it and raised onto the floors
    // under it; it lifts the bodies above it and shoves a character beside
    // it out of its way. It never grows into or through another solid box,
    // nor moves a body into or through one: the growth stops where it would,
    // whatever makes it larger (a key, maxima below 1, a size the file holds
    // that the Transform has not), and a size taken only in part is taken
    // over later frames as room is made.
    void Update() override;

    void OnKeyDown(const Event* event);
    void OnKeyUp(const Event* event);

    // The pick of the transform mode switches the scaling on or off, and its
    // sound with it: a key already held when the object is picked scales it
    // and is heard at once.
    void SetActive(bool active);

    // Each number is held within measure when read: Scale within [0, 1],
    // the rest within +-10,000, and one that is no number as 0 for the speed
    // and 1 for the scales and maxima.
    bool Active;
    float ScaleSpeed;
    int ScaleUpKey;
    int ScaleDownKey;
    float MaxXScale;
    float MaxYScale;
    float Scale;
    std::string ScaleSound;
    // The held flags follow the keys whether Active or not.
    bool UpHeld = false;
    bool DownHeld = false;
    float BaseScaleX = 1.0f;
    float BaseScaleY = 1.0f;

private:
    using Box = Collision::Box;

    // One frame's change of size: Scale from From to To, and the Transform
    // scale from Size, the one it has (within measure), to the one To gives.
    // Drift is how far Size lies off the one From gives, as a size read
    // from a file may: the change takes it away with the rest.
    struct Change
    {
        float From;
        float To;
        Point Size;
        Vector Drift;
    };

    void HoldWithinMeasure();
    // Scale moved by the held keys over this frame, within [0, 1].
    float WantedScale() const;
    // The Transform scale at scale s.
    Point ScalesAt(float s) const;
    Change ChangeTo(const Transform& transform, float wanted) const;
    // Scale and the Transform scale with the share left of the change still
    // to come: 1 before it, 0 once it is whole.
    static float ScaleAlong(const Change& change, float left);
    Point SizeAlong(const Change& change, float left) const;
    // The least share of the change left at which the box fits among the
    // boxes around it.
    float ShareLeft(const Collision& box, const Transform& transform, const Change& change);
    // Starts or stops the scaling sound to match Active and the held keys.
    void MatchSound();

    // Whether this component has the scaling sound playing.
    bool SoundPlaying = false;
    // Whether Active is the pick's, which no saved level keeps.
    bool Picked = false;

    // The solid boxes around the box in the latest update that changed its
    // size, kept to spare allocations.
    GrowthSurvey Around;
};
}
}
