/*
 * Checks 3 by 3 matrices, indexed by row and then column, against results worked out by hand.
 * Translation sits in the third column and acts through w: points carry 1 and move, directions
 * carry 0 and do not. A matrix is applied to the vector on its right, so in a chain the rightmost
 * one acts first.
 */
#include "engine/math/Matrix.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/Point.h"
#include "engine/math/Vector.h"
#include "tests/support/CapturedOutput.h"

using VantorEngine::Matrix;
using VantorEngine::Point;
using VantorEngine::Vec3;
using VantorEngine::Vector;

namespace
{
constexpr float Tolerance = 0.001f;
constexpr float HalfPi = 1.5707964f;

// Taking an array of nine by reference makes the compiler reject a longer list. Index 5 lands in
// m[1][2].
Matrix FromRows(const float (&values)[9])
{
    Matrix m;
    for (int i = 0; i < 9; ++i)
        m[i / 3][i % 3] = values[i];
    return m;
}

void ExpectMatrix(const Matrix& actual, const Matrix& expected)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(actual[r][c], expected[r][c], Tolerance) << "[" << r << "][" << c << "]";
}
}

TEST(Matrix, ProductsSumsAndDifferences)
{
    const Matrix a = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9});
    const Matrix b = FromRows({9, 8, 7, 6, 5, 4, 3, 2, 1});
    struct Case
    {
        Matrix Actual;
        Matrix Expected;
    };
    // The first element of a * b is 1 * 9 + 2 * 6 + 3 * 3 = 30. Testing b * a as well catches
    // swapped operands, and a * Matrix() shows that a new matrix is the identity.
    const Case cases[] = {
        {a * b, FromRows({30, 24, 18, 84, 69, 54, 138, 114, 90})},
        {b * a, FromRows({90, 114, 138, 54, 69, 84, 18, 24, 30})},
        {a * Matrix(), a},
        {a + b, FromRows({10, 10, 10, 10, 10, 10, 10, 10, 10})},
        {a - b, FromRows({-8, -6, -4, -2, 0, 2, 4, 6, 8})},
        {Matrix::RotationRad(HalfPi), FromRows({0, -1, 0, 1, 0, 0, 0, 0, 1})},
        {Matrix::Translation(Vec3(5, 7, 0)), FromRows({1, 0, 5, 0, 1, 7, 0, 0, 1})},
        {Matrix::Scale(2, 3), FromRows({2, 0, 0, 0, 3, 0, 0, 0, 1})},
    };
    for (const Case& c : cases)
        ExpectMatrix(c.Actual, c.Expected);
}

TEST(Matrix, DegreesUseTwentyTwoSevenths)
{
    // 180 degrees is 22/7 radians, a little more than a half turn.
    const Matrix m = Matrix::RotationDeg(180.0f);
    // 22/7 overshoots pi by about 0.00126, so the sine is about -0.00126 where an exact half turn
    // would give nearly 0.
    EXPECT_FLOAT_EQ(m[1][0], std::sin(22.0f / 7.0f));
}

TEST(Matrix, TransformMovesPointsButNotVectors)
{
    // Scale, then turn, then move: the point (1, 0) becomes (2, 0), then (0, 2), and finally (5,
    // 9).
    const Matrix transform =
        Matrix::Translation(Vec3(5, 7, 0)) * Matrix::RotationRad(HalfPi) * Matrix::Scale(2, 2);
    struct Case
    {
        Vec3 In;
        float X;
        float Y;
    };
    const Case cases[] = {
        {Point(0, 0), 5, 7},
        {Point(1, 0), 5, 9},
        {Point(0, 1), 3, 7},
        {Vector(1, 0), 0, 2},
    };
    for (const Case& c : cases)
    {
        const Vec3 out = transform * c.In;
        EXPECT_NEAR(out.x, c.X, Tolerance) << c.In;
        EXPECT_NEAR(out.y, c.Y, Tolerance) << c.In;
        // The product has w 0 even for a point, so it must be made a Point again before another
        // transform can move it.
        EXPECT_EQ(out.w, 0.0f);
    }
}

TEST(Matrix, PrintsElementsRowByRow)
{
    Testing::CapturedOutput output;
    Matrix::Translation(Vec3(5, 7, 0)).Print();
    EXPECT_EQ(output.Lines(),
              (std::vector<std::string>{"Matrix:", "1", "0", "5", "0", "1", "7", "0", "0", "1"}));
}
