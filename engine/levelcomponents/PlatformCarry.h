#pragma once

#include <cstdint>
#include <vector>

#include "engine/components/Collision.h"
#include "engine/math/Point.h"
#include "engine/math/Vector.h"

namespace VantorEngine::Components
{
class Physics;
}

namespace VantorEngine::LevelComponents
{
class Collision;

// The platform step of the collision pass: moves one platform by its
// velocity, through the level's fixed boxes but not into another body, and
// carries the stack standing on it, each member as far as what holds it up
// went and as far as it fits, never into a solid box nor into another
// member. Works on the pass's pieces and keeps its own buffers, to spare
// allocations every frame.
class PlatformCarry
{
public:
    explicit PlatformCarry(Collision& pass);

    // Readies the marks for a pass over the collision pass's pieces.
    void Begin();
    // Moves the platform of the piece as far as the bodies in its way and,
    // rising, the stack it carries let it, and carries each member of the
    // stack as far as it fits; a platform stopped short ends its leg there.
    void Move(int platform, Components::Physics& body);

private:
    using Box = Components::Collision::Box;
    struct Rider;

    // Fills Riders with the bodies whose bottom lies within field of the
    // platform's top, reaching rise further up, and then with those standing
    // on a member in the same way, up the whole stack, and Above with what
    // stands on each member. Going sideways, it leaves out what another slab
    // has carried this frame, what a higher platform holds and what lies
    // clear above a member; going up or down, it notes in Leaves what rises
    // faster than speed, and than at rest.
    void FindRiders(int platform, float field, float rise, float speed);
    // Whether the body stands on another platform whose top is higher than
    // this one's: that one moves it.
    bool HeldHigher(int platform, int body);
    // Whether the body's bottom lies clear above top, more than a resting
    // body's room.
    static bool IsClear(float top, const Box& body);
    // Whether a member above a holder whose top is at holderTop is only
    // pushed up by it, never carried: it is leaving, or lies clear above.
    bool OnlyPushed(float holderTop, const Rider& above) const;
    // The room a rider of a lift is seated with above its top: a
    // thousandth, or less where its own fall this frame is shorter (a slow
    // frame's), so that the fall still meets the top and the rider keeps its
    // footing.
    static float SeatGap(const Components::Physics* rider);
    // How far the piece index must go up to lie a thousandth above holder;
    // less than 0 when it lies higher.
    float PushFrom(int holder, int index) const;
    // Adds piece to the stack; gives its index in Riders.
    int AddRider(int piece, bool onPlatform);
    // Fills Order with the members, each after everything it stands on and,
    // of those free to go, the one furthest along way first, and Below with
    // what each stands on.
    void OrderRiders(const Vector& way);
    // A physics body that is no platform.
    bool IsBody(int index) const;
    // The rider's Transform y seated gap above the platform's top.
    float SeatOf(int platform, int rider, float gap) const;
    // How far of rise a vertical platform may go up with every member of the
    // stack it carries fitting above.
    float RiseRidersAllow(int platform, float rise);
    // Carries the stack after the platform has made move, each member after
    // what it stands on: a member goes as far as what holds it went, a rider
    // of the platform itself onto its top when it moves up or down.
    void CarryRiders(int platform, const Vector& move, bool horizontal);
    // Moves piece index toward target as far as it fits among the solid
    // boxes.
    void MoveToward(int index, const Point& target);
    // What stops a move: every solid box but the carrying platform (other
    // platforms from above only), or only the bodies (what a platform itself
    // meets); never what a member stands on, nor, up or down, a member yet to
    // be carried.
    enum class Blockers
    {
        Solids,
        Bodies,
    };
    // The part of move that piece index can make, checked all along it,
    // before it would cut into a box of blockers, stopping a thousandth short:
    // 1 when nothing is in the way. A rider already inside a box may leave
    // it or slide along it, but a move deeper stops at once.
    float FreeFraction(int index, const Vector& move, Blockers blockers);
    bool Blocks(int index, int other, Blockers blockers) const;

    // The pass whose pieces are carried.
    Collision& Pass;
    // A member of the stack a platform carries: its piece; whether it stands
    // within the platform's field, and whether it leaves it, rising faster;
    // the room it is seated with above a lift's top; how far it climbs to its seat,
    // or with what holds it; the move offered to it, then the one it made,
    // and the top of what offered it going sideways; its span in Above and in
    // Below; how far ahead it lies along the way the platform goes and how
    // many of what it stands on are yet to be ordered; the last member to
    // move that stands on it, and whether it has been carried.
    struct Rider
    {
        int Piece;
        bool OnPlatform;
        bool Leaving = false;
        float Gap = 0.0f;
        float Climb = 0.0f;
        Vector Move = Vector();
        float HolderTop = 0.0f;
        int AboveBegin = 0;
        int AboveEnd = 0;
        int BelowBegin = 0;
        int BelowEnd = 0;
        float Lead = 0.0f;
        int Waiting = 0;
        int Beneath = -1;
        bool Settled = false;
    };
    std::vector<Rider> Riders;
    // Indices in Riders of what stands on each member, and of what each
    // stands on.
    std::vector<int> Above;
    std::vector<int> Below;
    // The order in which the riders are carried, and those free to go next.
    std::vector<int> Order;
    std::vector<int> Ready;
    // Per piece, its index in Riders while its platform carries it, else -1,
    // and whether a slab has carried it this frame: it goes sideways once
    // (empty until a slab moves).
    std::vector<int> MemberOf;
    std::vector<std::uint8_t> CarriedSideways;
    // Per piece, whether its body rises faster than the lift moving now, and
    // than at rest (filled only where lifts move).
    std::vector<std::uint8_t> Leaves;
    // The piece of the platform carrying its stack, -1 outside the platform
    // step, and whether it goes sideways.
    int Carrying = -1;
    bool CarryingSideways = false;
};
}
