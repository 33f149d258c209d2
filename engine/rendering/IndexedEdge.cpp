/*
 * Stores two vertex indices unchecked; the default edge joins vertices 0 and 1.
 */
#include "engine/rendering/IndexedEdge.h"

namespace VantorEngine
{
IndexedEdge::IndexedEdge()
    : IndexedEdge(0, 1)
{
}

IndexedEdge::IndexedEdge(int i1, int i2)
    : I1(i1), I2(i2)
{
}
}
