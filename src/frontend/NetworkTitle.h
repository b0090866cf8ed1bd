#pragma once

#include <allegro5/allegro_font.h>

#include <functional>
#include <string>

#include "input/Command.h"
#include "net/NetSession.h"
#include "router/RouterPort.h"

namespace Game {

// The title's part in a network game: it keeps the connection going, tells the
// partner whether the local player holds a start key (1, 2 or a pad's Start: the
// local player may use any), takes the join code a joiner types, and shows how the
// connection stands instead of the invitation to two players at one machine.
class NetworkTitle {
public:
    explicit NetworkTitle(NetSession& session) : session(session) {}

    // The title shows again: after a game both players hold start anew.
    void enter();
    // A start key or button of the local player went down or up.
    void hear(const Command& command);
    // A key typed (Allegro's character and key code): the join code, while one is asked.
    void type(int character, int keycode);
    // Lets go of every start key, as when the window loses the keyboard.
    void releaseHeld();
    // Sends and receives; call every step. What goes wrong is also told on the
    // standard error, for a player's bug report.
    void update();
    // Both players held start: the game is on, with the host's seed.
    bool started() const { return session.state() == NetSession::State::kStarted; }
    // Escape: the partner is told, then the program ends.
    void leave() { session.leave(NetSession::kQuit); }
    // Each line narrowed to the screen's width when it would run past its edges.
    void draw(ALLEGRO_FONT* font) const;

    // The two lines shown, for the title and its tests.
    std::string statusLine() const;
    std::string hintLine() const;
    // One line centred at `y`, squeezed sideways when wider than the screen, so that
    // every character (a step number, a host's long name) stays in sight.
    static void drawFitted(ALLEGRO_FONT* font, ALLEGRO_COLOR colour, float y, const std::string& line);
    // What the host's router did with the port, or "" when there is nothing to say.
    std::string routerLine() const;

    // Whether the game the partner left may go on here with the computer steering the
    // partner's hero (set by whoever can take it up); the hint line then offers it.
    std::function<bool()> canCarryOn;
    bool carryOnOffered() const;
    static constexpr const char* kCarryOnHint = "Start: go on with the computer";
    // A joiner whose session ended may reach the host again with Enter.
    static constexpr const char* kJoinAgainHint = "Enter joins again";

    // The host's router, asked to open the port; null when it is not asked.
    RouterPort* router = nullptr;

private:
    // Enter on this title joins the host again.
    bool joinsAgain() const;

    NetSession& session;
    bool held[2] = {false, false};
    // The join code typed so far.
    std::string code;
    // The problem last told on the standard error.
    std::string told;
    RouterPort::State toldRouter = RouterPort::State::kOff;
    // The router's line is long: the game's font at its smallest crisp size.
    mutable ALLEGRO_FONT* smallFont = nullptr;
};

}  // namespace Game
