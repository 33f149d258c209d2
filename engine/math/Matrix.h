#pragma once

#include "engine/math/Vec3.h"

namespace VantorEngine
{
// A 3x3 homogeneous 2D transform, stored as three rows and applied to column
// vectors. Identity unless built otherwise.
class Matrix
{
public:
    Matrix();
    Matrix(const Matrix& other) = default;
    Matrix& operator=(const Matrix& other) = default;

    // Row i, 0 to 2.
    Vec3& operator[](int i);
    const Vec3& operator[](int i) const;

    Matrix operator*(const Matrix& other) const;
    Matrix operator+(const Matrix& other) const;
    Matrix operator-(const Matrix& other) const;

    // Applies the first two rows; the third component of the result is 0.
    // The operand's w decides whether the translation applies, so a Point
    // moves and a Vector does not.
    Vec3 operator*(const Vec3& v) const;

    static Matrix RotationRad(float radians);
    // Converts with 22/7 for pi, as the game always has.
    static Matrix RotationDeg(float degrees);
    static Matrix Translation(const Vec3& v);
    static Matrix Scale(float sx, float sy);

    // Writes a heading line, then the nine elements row by row.
    void Print() const;

private:
    Vec3 Rows[3];
};
}
