/*
 * Stores three corner indices unchecked; the default face names vertex 0 three times.
 */
#include "engine/rendering/IndexedFace.h"

namespace VantorEngine
{
IndexedFace::IndexedFace()
    : IndexedFace(0, 0, 0)
{
}

IndexedFace::IndexedFace(int i1, int i2, int i3)
    : I1(i1), I2(i2), I3(i3)
{
}
}
