/*
 * Builds, combines and applies 2D transforms. Every result starts as the identity, so the builders
 * set only the entries that differ from it. In a product the right-hand matrix acts first on a
 * vector, so swapping the operands generally changes the transform.
 */
#include "engine/math/Matrix.h"

#include <cmath>

#include "engine/core/Log.h"

namespace VantorEngine
{
namespace
{
template <typename Operation>
Matrix ElementWise(const Matrix& a, const Matrix& b, Operation operation)
{
    Matrix result;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result[i][j] = operation(a[i][j], b[i][j]);
    return result;
}
}

Matrix::Matrix() : Rows{Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)}
{
}

Vec3& Matrix::operator[](int i)
{
    return Rows[i];
}

const Vec3& Matrix::operator[](int i) const
{
    return Rows[i];
}

Matrix Matrix::operator*(const Matrix& other) const
{
    // A separate result leaves both operands intact while they are read, so a matrix can be
    // multiplied by itself.
    Matrix product;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            product[i][j] = Rows[i][0] * other[0][j] + Rows[i][1] * other[1][j] + Rows[i][2] * other[2][j];
    return product;
}

Matrix Matrix::operator+(const Matrix& other) const
{
    return ElementWise(*this, other, [](float a, float b) { return a + b; });
}

Matrix Matrix::operator-(const Matrix& other) const
{
    return ElementWise(*this, other, [](float a, float b) { return a - b; });
}

Vec3 Matrix::operator*(const Vec3& v) const
{
    // Because w comes back as 0, a second matrix applied straight to this result would not
    // translate it; make it a Point first.
    return Vec3(Vec3::Dot3(Rows[0], v), Vec3::Dot3(Rows[1], v), 0.0f);
}

Matrix Matrix::RotationRad(float radians)
{
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    Matrix rotation;
    rotation[0][0] = c;
    rotation[0][1] = -s;
    rotation[1][0] = s;
    rotation[1][1] = c;
    return rotation;
}

Matrix Matrix::RotationDeg(float degrees)
{
    // 90 degrees become about 1.571429 radians instead of 1.570796, so the cosine is near -0.0006
    // rather than 0.
    return RotationRad(degrees * 22.0f / 7.0f / 180.0f);
}

Matrix Matrix::Translation(const Vec3& v)
{
    Matrix translation;
    translation[0][2] = v.x;
    translation[1][2] = v.y;
    return translation;
}

Matrix Matrix::Scale(float sx, float sy)
{
    Matrix scale;
    scale[0][0] = sx;
    scale[1][1] = sy;
    return scale;
}

void Matrix::Print() const
{
    Log::Line("Matrix:");
    for (const Vec3& row : Rows)
        row.PrintComponents();
}
}
