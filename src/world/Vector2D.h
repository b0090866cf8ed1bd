#pragma once

// The rules' arithmetic must round every operation to a double, the same on every
// machine: SSE2 on x86, never the x87's wider registers.
#if (defined(__i386__) || defined(__x86_64__)) && !defined(__SSE2_MATH__)
#error "the game's rules need SSE2 arithmetic (-msse2 -mfpmath=sse)"
#endif
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error "the game's rules need every double operation rounded to double"
#endif

// A 2D vector of doubles: positions, directions and velocities in world pixels.
class Vector2D {
public:
    double x;
    double y;

    Vector2D();
    Vector2D(double x, double y);
    ~Vector2D() {}

    double getX() const { return x; }
    double getY() const { return y; }

    Vector2D add(const Vector2D& o) const;
    Vector2D mult(double k) const;
    double distanceTo(const Vector2D& o) const;
    // Unit vector, or (0, 0) for a vector too short to have a direction.
    Vector2D normalize() const;
};
