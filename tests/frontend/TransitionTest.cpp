/*
 * Runs a fade-in and a fade-out through the same cases, first as arithmetic and then as pixels.
 * Time goes in through update; the arithmetic tests then read isFinished, elapsed and alpha, while
 * the drawing tests render onto a Canvas and read the pixels back. Update comes before alpha or
 * render because the remainder passed to those is added to the time already elapsed. The last test
 * covers the pair held by ScreenFades and its restart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frontend/Fadein.h"
#include "frontend/Fadeout.h"
#include "frontend/ScreenFades.h"
#include "support/Canvas.h"

namespace {

const ALLEGRO_COLOR kBlack = al_map_rgb(0, 0, 0);

std::unique_ptr<Transition> make(bool fadeIn, ALLEGRO_COLOR color, double duration) {
    if (fadeIn) return std::unique_ptr<Transition>(new Fadein(color, duration));
    return std::unique_ptr<Transition>(new Fadeout(color, duration));
}

// The pointer cast gives null for the other kind and falls through. The reference cast throws
// std::bad_cast if the object is neither kind, so a wrong type fails the test.
double elapsedOf(const Transition& t) {
    if (const Fadein* in = dynamic_cast<const Fadein*>(&t)) return in->elapsed;
    return dynamic_cast<const Fadeout&>(t).elapsed;
}

int alphaOf(const Transition& t, double remainder) {
    if (const Fadein* in = dynamic_cast<const Fadein*>(&t)) return in->alpha(remainder);
    return dynamic_cast<const Fadeout&>(t).alpha(remainder);
}

struct StepCase {
    std::vector<double> steps;
    bool finished;
    double elapsed;
};

TEST(Fade, FinishesOnlyWhenItsStepsReachTheDurationAndThenReadsItExactly) {
    // With a duration of 1.0, {0.4, 0.7} sums to 1.1 but must read 1.0, and the 0.5 after {3.0}
    // must change nothing.
    const StepCase cases[] = {
        {{}, false, 0.0},
        {{0.25, 0.5}, false, 0.75},
        {{0.5, 0.5}, true, 1.0},
        {{0.5, 0.49}, false, 0.99},
        {{0.4, 0.7}, true, 1.0},
        {{3.0}, true, 1.0},
        {{3.0, 0.5}, true, 1.0},
    };
    for (bool fadeIn : {true, false}) {
        for (const StepCase& c : cases) {
            std::unique_ptr<Transition> t = make(fadeIn, kBlack, 1.0);
            for (double dt : c.steps) t->update(dt);
            EXPECT_EQ(t->isFinished(), c.finished) << (fadeIn ? "in " : "out ") << c.steps.size();
            EXPECT_DOUBLE_EQ(elapsedOf(*t), c.elapsed);
            if (c.finished) {
                // EXPECT_DOUBLE_EQ allows a few units in the last place; a finished fade must hold
                // its duration exactly.
                EXPECT_EQ(elapsedOf(*t), 1.0);
            }
        }
    }
}

// Both times are fractions of the duration, which the test multiplies by 2.0.
struct AlphaCase {
    double elapsed;
    double remainder;
    int fadeInAlpha;
    int fadeOutAlpha;
};

TEST(Fade, AlphaFollowsElapsedPlusRemainderClampedToTheEnd) {
    // A quarter of the way, the fade-in has 255 * 0.75 = 191.25 and the fade-out 63.75. Both
    // truncate, so the two alphas sum to 254 rather than 255.
    const AlphaCase cases[] = {
        {0.0, 0.0, 255, 0},
        {0.5, 0.0, 127, 127},   // 127.5 truncated for both kinds
        {0.49, 0.01, 127, 127},
        {0.25, 0.0, 191, 63},
        {1.0, 0.0, 0, 255},
        {0.99, 0.5, 0, 255},    // a remainder beyond the end draws the end state
        {2.0, 0.0, 0, 255},
    };
    for (const AlphaCase& c : cases) {
        Fadein in(kBlack, 2.0);
        Fadeout out(kBlack, 2.0);
        // Duration 2 checks the division by the duration, not a fixed second.
        in.update(c.elapsed * 2.0);
        out.update(c.elapsed * 2.0);
        EXPECT_EQ(in.alpha(c.remainder * 2.0), c.fadeInAlpha) << c.elapsed << " + " << c.remainder;
        EXPECT_EQ(out.alpha(c.remainder * 2.0), c.fadeOutAlpha) << c.elapsed << " + " << c.remainder;
    }
}

TEST(FadeDrawing, HalfwayVeilBlendsTheWholeScreenHalfway) {
    for (bool fadeIn : {true, false}) {
        Canvas canvas;
        al_clear_to_color(al_map_rgb(255, 255, 255));
        std::unique_ptr<Transition> t = make(fadeIn, kBlack, 1.0);
        t->update(0.5);
        EXPECT_EQ(alphaOf(*t, 0.0), 127);
        t->render(0.0);
        // 255 under black at alpha 127 of 255 leaves 128.
        const int corners[][2] = {{0, 0}, {1279, 0}, {0, 719}, {1279, 719}, {640, 360}};
        for (const auto& p : corners) {
            const Canvas::Rgba c = canvas.at(p[0], p[1]);
            // One level of slack allows for rounding in the blend, but black over white must stay
            // grey, so the channels have to match exactly.
            EXPECT_NEAR(c.r, 128, 1) << p[0] << "," << p[1];
            EXPECT_EQ(c.r, c.g);
            EXPECT_EQ(c.r, c.b);
        }
    }
}

TEST(FadeDrawing, LargeRemainderDrawsTheEndState) {
    Canvas canvas;
    al_clear_to_color(al_map_rgb(255, 255, 255));
    Fadein in(kBlack, 1.0);
    in.update(0.9);
    in.render(0.5);
    EXPECT_EQ(canvas.at(640, 360), (Canvas::Rgba{255, 255, 255, 255}));

    // The canvas is still white here, so black can only come from this veil.
    Fadeout out(kBlack, 1.0);
    out.update(0.9);
    out.render(0.5);
    EXPECT_TRUE(canvas.isBlack(640, 360));
}

TEST(FadeDrawing, ColourAlphaIsIgnoredOnlyRedGreenBlueCount) {
    Canvas canvas;
    Fadeout out(al_map_rgba(200, 0, 100, 0), 1.0);
    out.update(1.0);
    out.render(0.0);
    const Canvas::Rgba c = canvas.at(10, 10);
    EXPECT_EQ(c.r, 200);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 100);
}

TEST(ScreenFades, RestartAfterBothRanFadesInFromBlackAgainAndLeavesTheFadeOutClear) {
    ScreenFades fades;
    // The casts give the braced list a single element type; pointers to two different classes
    // would not deduce one.
    for (Fade* fade : {static_cast<Fade*>(&fades.in), static_cast<Fade*>(&fades.out)}) {
        fade->update(ScreenFades::kSeconds);
        ASSERT_TRUE(fade->isFinished());
    }
    Transition* first = fades.restart();
    EXPECT_EQ(first, &fades.in);
    EXPECT_FALSE(fades.in.isFinished());
    EXPECT_FALSE(fades.out.isFinished());
    EXPECT_EQ(fades.in.alpha(0.0), Transition::kOpaqueVeil);
    EXPECT_EQ(fades.out.alpha(0.0), 0);
    fades.out.update(ScreenFades::kSeconds);
    EXPECT_TRUE(fades.out.isFinished()) << "a second long";
}

}  // namespace
