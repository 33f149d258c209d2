/*
 * Stores copies of both end positions in the order given, unsorted.
 */
#include "engine/rendering/Edge.h"

namespace VantorEngine
{
Edge::Edge(const Point& p1, const Point& p2)
    : P1(p1), P2(p2)
{
}
}
