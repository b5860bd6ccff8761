/*
 * Pins down the conventions of the geometry types: y grows downwards, positive angles turn
 * clockwise, and chained matrix calls apply in the order they are written. Rounded results are
 * compared within a small tolerance, while quarter turns and the rectangle cases must be exact.
 */
#include <gtest/gtest.h>

#include "engine/geom/Matrix.h"
#include "engine/geom/Rectangle.h"

namespace engine {
namespace {

// The tolerance is absolute, which suits the small coordinates used here.
void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(MatrixTest, TransformsPointsForEachElementaryStep) {
    struct Case {
        const char* name;
        Matrix matrix;
        Point in;
        Point out;
    };
    const Case cases[] = {
        {"identity", Matrix::identity(), {3, 4}, {3, 4}},
        {"translation", Matrix::translation(10, -5), {3, 4}, {13, -1}},
        {"scaling mirrors with a negative factor", Matrix::scaling(-2, 3), {3, 4}, {-6, 12}},
        // y grows downwards, so a quarter turn takes the x axis onto the downward y axis.
        {"quarter turn is clockwise", Matrix::rotation(90), {1, 0}, {0, 1}},
        {"minus quarter turn", Matrix::rotation(-90), {1, 0}, {0, -1}},
        {"half turn", Matrix::rotation(180), {2, 1}, {-2, -1}},
        {"eighth turn", Matrix::rotation(45), {1, 0}, {0.70710678f, 0.70710678f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(c.matrix.transformPoint(c.in), c.out);
    }
}

TEST(MatrixTest, QuarterTurnsAreExactWithoutRoundingDust) {
    // Includes angles beyond a full turn: 450 must come out as exactly as 90, and 720 as no turn
    // at all.
    for (float degrees : {90.0f, 180.0f, 270.0f, -90.0f, 450.0f, 720.0f}) {
        const Matrix m = Matrix::rotation(degrees);
        EXPECT_TRUE(m.a == 0.0f || m.a == 1.0f || m.a == -1.0f) << degrees;
        EXPECT_TRUE(m.b == 0.0f || m.b == 1.0f || m.b == -1.0f) << degrees;
    }
}

TEST(MatrixTest, ConcatAppliesStepsInCallOrder) {
    Matrix m;
    m.translate(10, 0).rotate(90).scale(2, 1);
    // (1, 0) → (11, 0) → (0, 11) → (0, 11)
    expectNear(m.transformPoint({1, 0}), {0, 11});

    Matrix other;
    other.scale(2, 1).rotate(90).translate(10, 0);
    // (1, 0) → (2, 0) → (0, 2) → (10, 2)
    expectNear(other.transformPoint({1, 0}), {10, 2});
}

TEST(MatrixTest, InverseUndoesTheTransformAndRefusesAFlatMatrix) {
    Matrix m;
    m.translate(-4, 7).scale(-1.5f, 0.5f).rotate(33).translate(100, 20);
    const auto inverse = m.inverted();
    ASSERT_TRUE(inverse);
    for (Point p : {Point{0, 0}, Point{12.5f, -3}, Point{-40, 80}}) {
        expectNear(inverse->transformPoint(m.transformPoint(p)), p);
    }
    // A zero factor flattens x, so different points land on the same one and no inverse exists.
    EXPECT_FALSE(Matrix::scaling(0, 1).inverted());
}

TEST(MatrixTest, TransformBoundsCoversAllFourCorners) {
    const Rectangle square{0, 0, 10, 10};
    // The corner (0, 10) lands at x = -7.07 and (10, 0) at 7.07, which gives the width of 14.14;
    // (10, 10) lands at y = 14.14.
    const Rectangle turned = Matrix::rotation(45).transformBounds(square);
    EXPECT_NEAR(turned.x, -7.0710678f, 1e-4f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-4f);
    EXPECT_NEAR(turned.width, 14.142136f, 1e-4f);
    EXPECT_NEAR(turned.height, 14.142136f, 1e-4f);

    // x runs from 1 to 4 and mirrors to -2 and -8, so the left edge must become -8 to keep the
    // width positive.
    EXPECT_EQ(Matrix::scaling(-2, 1).transformBounds({1, 1, 3, 2}), (Rectangle{-8, 1, 6, 2}));
}

TEST(RectangleTest, IntersectionUnionAndContainment) {
    const Rectangle a{0, 0, 10, 10};
    EXPECT_EQ(a.intersection({5, -5, 10, 10}), (Rectangle{5, 0, 5, 5}));
    EXPECT_TRUE(a.intersection({20, 20, 5, 5}).isEmpty());
    // The union also spans the gap between the two: x from 0 to 25, y from -5 to 10.
    EXPECT_EQ(a.united({20, -5, 5, 5}), (Rectangle{0, -5, 25, 15}));

    EXPECT_TRUE(a.contains({0, 0}));
    EXPECT_TRUE(a.contains({10, 10}));  // edges are inside
    EXPECT_FALSE(a.contains({10.01f, 5}));
    EXPECT_FALSE(a.contains({5, -0.01f}));
}

}  // namespace
}  // namespace engine
