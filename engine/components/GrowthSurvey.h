#pragma once

#include <cstddef>
#include <vector>

#include "engine/components/BoxColumns.h"
#include "engine/components/Collision.h"

namespace VantorEngine
{
class Entity;
class State;

namespace Components
{
class Transform;

// The solid boxes around a box about to grow, sorted by how its growth meets
// them, and the moves that growth makes. A growing box stands up from the
// floors under it and moves off the walls beside it, as a box set down among
// them would; it lifts the bodies above it (and those above them) and shoves
// the characters beside it aside; it never enters any other solid box, nor
// moves a body into or through one. Owns only its buffers, reused from one
// survey to the next; the Transforms it moves belong to their entities and
// are used only until the next survey.
class GrowthSurvey
{
public:
    using Box = Collision::Box;

    // Sorts every solid box of state but owner's around before, the growing
    // box as it lies now.
    void Survey(State& state, const Entity& owner, const Box& before);
    // Where grown (a box grown about the centre of before) comes to lie:
    // moved off the walls beside it, then raised onto the floors under it.
    Box Placed(const Box& grown) const;
    // Whether the box may grow from before to placed: neither it, on its way
    // there, nor anything it pushes would enter a solid box.
    bool Fits(const Box& placed);
    // Moves what the box placed there pushes. Fits(placed) must hold.
    void Push(const Box& placed);

private:
    // A body the growth may move: its box as it lies, the Transform that
    // places it, how far it may go before it meets a solid box and how far
    // the growth pushes it this time.
    struct Body
    {
        Box Edges;
        Transform* Place;
        float Room;
        float Move;
    };

    Box RaisedOntoFloors(const Box& box) const;
    Box MovedOffSides(const Box& box) const;
    // How far a character beside before may move away from it.
    float RoomBeside(const Box& edges) const;
    // How far a body above before may rise.
    float RoomAbove(const Box& edges) const;
    // Sets Move of every body above before to how far the box placed lifts
    // it, directly or through the bodies it lifts.
    void FindLifts(const Box& placed);
    // Lifts the bodies of Above from index first on that rest on (or hang
    // just above) a box whose top rises from top to top + rise.
    void LiftFrom(float left, float right, float top, float rise, std::size_t first);
    // LiftFrom's work on the rest of a long band, the bodies from index
    // first on, for a box whose top rises from top to newTop; files Above by
    // columns the first time a survey needs them.
    void LiftRestOfBand(float left, float right, float top, float newTop, std::size_t first);
    // Lifts body as far as a box from left to right whose top rises from
    // top to newTop takes it, when it lies over that box.
    static void Lift(Body& body, float left, float right, float top, float newTop);
    // How far placed shoves a character beside before: its overlap, away.
    float ShoveOf(const Box& character, const Box& placed) const;

    Box Before{};
    // Boxes whose tops lie at or below before's bottom: it grows up from them.
    std::vector<Box> Floors;
    // Every other solid box that nothing here moves; of those, the ones that
    // lie wholly to the left or to the right of before, which it grows away
    // from, with a wall where each character beside it can be shoved no
    // further.
    std::vector<Box> Solids;
    std::vector<Box> LeftSides;
    std::vector<Box> RightSides;
    // Bodies whose bottoms lie at or above before's top, lowest first; the
    // characters beside it.
    std::vector<Body> Above;
    std::vector<Body> Beside;
    // The boxes of Above, index for index, filed by columns the first time a
    // survey lifts a long band of them; what the columns find.
    std::vector<Box> AboveEdges;
    BoxColumns AboveColumns;
    bool ColumnsFiled = false;
    std::vector<std::size_t> Reached;
};
}
}
