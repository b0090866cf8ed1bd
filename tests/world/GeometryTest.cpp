/*
 * Checks the box overlap test, the box constructor and the vector arithmetic with small
 * hand-computed values. The overlap and normalize tests run over tables whose rows sit on or next
 * to the limits where the answer changes. The expected results fix which side of each limit
 * counts.
 */
#include <gtest/gtest.h>

#include "world/BoundingBox.h"
#include "world/Vector2D.h"

namespace {

struct OverlapCase {
    const char* name;
    BoundingBox a;
    BoundingBox b;
    bool overlaps;
};

TEST(BoundingBox, OverlapIsStrictOnEverySide) {
    // Touching is not overlapping: boxes from 0 to 10 and from 10 to 20 share an edge and give
    // false, while a start at 9 gives true. An empty box still overlaps when its point lies
    // strictly inside the other, as 0 does between -5 and 5, but not when it lies on the edge.
    const OverlapCase cases[] = {
        {"shared vertical edge", BoundingBox(0, 0, 10, 10), BoundingBox(10, 0, 10, 10), false},
        {"one pixel over", BoundingBox(0, 0, 10, 10), BoundingBox(9, 0, 10, 10), true},
        {"shared horizontal edge", BoundingBox(0, 0, 10, 10), BoundingBox(0, 10, 10, 10), false},
        {"corner only", BoundingBox(0, 0, 10, 10), BoundingBox(10, 10, 5, 5), false},
        {"itself", BoundingBox(3, 4, 10, 10), BoundingBox(3, 4, 10, 10), true},
        {"inside", BoundingBox(0, 0, 64, 64), BoundingBox(20, 20, 4, 4), true},
        {"negative corner", BoundingBox(-10, -10, 10, 10), BoundingBox(-1, -1, 5, 5), true},
        {"empty box", BoundingBox(0, 0, 0, 0), BoundingBox(-5, -5, 10, 10), true},
        {"empty box on an edge", BoundingBox(0, 0, 0, 0), BoundingBox(0, 0, 10, 10), false},
    };
    // Overlap must not depend on the order, so each pair is asked both ways.
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(c.a.intersects(c.b), c.overlaps) << c.name;
        EXPECT_EQ(c.b.intersects(c.a), c.overlaps) << c.name << " (reversed)";
    }
}

TEST(BoundingBox, IntegerConstructorSumsCorners) {
    // The arguments are a corner and a size, not two corners: -3 + 48 = 45 and 7 + 24 = 31.
    const BoundingBox box(-3, 7, 48, 24);
    EXPECT_EQ(box.getMinX(), -3.0);
    EXPECT_EQ(box.getMinY(), 7.0);
    EXPECT_EQ(box.getMaxX(), 45.0);
    EXPECT_EQ(box.getMaxY(), 31.0);
    const BoundingBox empty;
    EXPECT_EQ(empty.getMaxX() - empty.getMinX(), 0.0);
}

TEST(Vector2D, NormalizeHasAThresholdBelowWhichThereIsNoDirection) {
    // (3, 4) has length 5 and becomes (0.6, 0.8). A length of 0.00001 still gives the zero vector,
    // so callers must be ready for a result that has no length.
    struct Case {
        Vector2D in;
        Vector2D out;
    } cases[] = {
        {Vector2D(3, 4), Vector2D(0.6, 0.8)},
        {Vector2D(0, 0), Vector2D(0, 0)},
        {Vector2D(0.000001, 0), Vector2D(0, 0)},
        {Vector2D(0.00001, 0), Vector2D(0, 0)},
        {Vector2D(0, -0.5), Vector2D(0, -1)},
    };
    for (const Case& c : cases) {
        const Vector2D n = c.in.normalize();
        EXPECT_DOUBLE_EQ(n.x, c.out.x) << c.in.x << "," << c.in.y;
        EXPECT_DOUBLE_EQ(n.y, c.out.y) << c.in.x << "," << c.in.y;
    }
}

TEST(Vector2D, ArithmeticLeavesTheOperandUnchanged) {
    const Vector2D v(1.5, -2.0);
    const Vector2D sum = v.add(Vector2D(0.5, 4.0));
    const Vector2D scaled = v.mult(2.0);
    // Both operations return a new vector and leave v alone. These values are exact in binary, so
    // plain equality is enough.
    EXPECT_EQ(v.x, 1.5);
    EXPECT_EQ(v.y, -2.0);
    EXPECT_EQ(sum.x, 2.0);
    EXPECT_EQ(sum.y, 2.0);
    EXPECT_EQ(scaled.x, 3.0);
    EXPECT_EQ(scaled.y, -4.0);
    EXPECT_DOUBLE_EQ(Vector2D(1, 1).distanceTo(Vector2D(4, 5)), 5.0);
}

}  // namespace
