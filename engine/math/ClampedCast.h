#pragma once

namespace VantorEngine
{
// value as an Integer within [lowest, highest], cut toward zero; not a number
// gives lowest. A bare cast of a float past the Integer's range (or of NaN)
// is undefined, and numbers from files can be anything: use this wherever
// such a number reaches an integer.
template <typename Integer, typename Real>
Integer ClampedCast(Real value, Integer lowest, Integer highest)
{
    // The comparisons are made in Real: a bound that Real cannot hold exactly
    // rounds to its nearest value, so any Real strictly between the two
    // still cuts to an Integer within them.
    if (!(value > static_cast<Real>(lowest)))
        return lowest;
    if (!(value < static_cast<Real>(highest)))
        return highest;
    return static_cast<Integer>(value);
}
}
