/*
 * Holds both start keys at the title and prints, for twelve screenshots, whether the ready line is
 * seen; apart from reaching the title nothing is asserted.
 */
#include <gtest/gtest.h>
#include "Desktop.h"
#include "Journey.h"
TEST(Explore, Ready) {
    Desktop desktop;
    GameProcess game(desktop, {KEYBOARD_PROGRAM});
    ASSERT_TRUE(reachTitle(game, "x"));
    game.xdotool({"keydown", "1", "keydown", "2"});
    for (int i = 0; i < 12; ++i) { Screenshot s = game.screenshot(); s.save("x-ready-" + std::to_string(i)); fprintf(stderr, "%d ready=%d\n", i, Seen::getReady(s)); }
    Picture p = Picture::text("Get ready to loot!", 24, {255,255,0});
    fprintf(stderr, "w=%d h=%d\n", p.width(), p.height());
    // Opaque pixels print as '#', partly transparent ones as '+', empty ones as '.'; at most 100
    // columns.
    for (int j = 0; j < p.height(); ++j) { for (int i = 0; i < p.width() && i < 100; ++i) fputc(p.at(i,j).a == 255 ? '#' : p.at(i,j).a ? '+' : '.', stderr); fputc('\n', stderr);}
}
