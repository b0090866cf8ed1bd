/*
 * Stands between the title screen and the network session: it passes start keys and the typed join
 * code to the session and puts the session's state into words. update() services the session on
 * each step, then reports a new problem or router result once on the standard error. The status,
 * hint and router lines are built afresh from the session and router whenever they are asked for,
 * so draw() has no text of its own to keep in step. A problem text is split at its first colon and
 * space, the front going to the status line and the rest to the hint line.
 */
#include "frontend/NetworkTitle.h"

#include <allegro5/allegro.h>

#include <cctype>
#include <cstdio>

#include "display/GameSize.h"
#include "engine/Assets.h"
#include "system/JoinCode.h"

namespace Game {

namespace {
constexpr float kCentreX = kGameWidth / 2;
// Above the credits, with room for a line across the screen.
constexpr float kStatusY = 612;
constexpr float kHintY = 644;
constexpr float kRouterY = 588;
constexpr int kSmallFontSize = 8;
// Left free at each edge of a line narrowed to fit.
constexpr float kMargin = 16;
// hintLine() puts this in front and draw() looks for the same text to take it off again, so both
// must use this constant.
const std::string kLastPartner = "Last partner: ";

// "what: details" as the two lines' parts; the part before the colon alone when short.
std::string head(const std::string& problem) { return problem.substr(0, problem.find(": ")); }
// Splits at the first colon and space only, so "a: b: c" gives "b: c"; a text without them gives
// an empty string, and head() then returns it whole.
std::string tail(const std::string& problem) {
    const std::size_t colon = problem.find(": ");
    return colon == std::string::npos ? std::string() : problem.substr(colon + 2);
}

}  // namespace

// Measures the line first and squeezes only one wider than the screen less both margins. A line
// twice as wide as that room is drawn at half width and full height.
void NetworkTitle::drawFitted(ALLEGRO_FONT* font, ALLEGRO_COLOR colour, float y, const std::string& line) {
    const float width = static_cast<float>(al_get_text_width(font, line.c_str()));
    const float room = kGameWidth - 2 * kMargin;
    if (width <= room) {
        al_draw_text(font, colour, kCentreX, y, ALLEGRO_ALIGN_CENTRE, line.c_str());
        return;
    }
    // Copied by value, since the pointer refers to the transform in use, which is replaced below.
    ALLEGRO_TRANSFORM kept = *al_get_current_transform();
    ALLEGRO_TRANSFORM squeeze;
    al_identity_transform(&squeeze);
    al_scale_transform(&squeeze, room / width, 1.0f);
    // Shifting after the scaling keeps the margin itself unscaled: text drawn from x = 0 starts at
    // kMargin and ends at kMargin + room.
    al_translate_transform(&squeeze, kMargin, 0.0f);
    // The squeeze is applied first and the caller's transform after it, so whatever scaling the
    // display has set still holds for this line.
    al_compose_transform(&squeeze, &kept);
    al_use_transform(&squeeze);
    al_draw_text(font, colour, 0.0f, y, ALLEGRO_ALIGN_LEFT, line.c_str());
    // Put back, or everything drawn afterwards would be squeezed too.
    al_use_transform(&kept);
}
void NetworkTitle::enter() {
    held[0] = held[1] = false;
    session.backToTitle();
    // After a game that ended, however it ended, the host waits for a partner again.
    if (session.role() == NetSession::Role::kHost) session.again();
}

void NetworkTitle::hear(const Command& command) {
    if (command.kind != Command::kStartDown && command.kind != Command::kStartUp) return;
    // The player number indexes held, which has two places.
    if (command.player < 0 || command.player > 1) return;
    held[command.player] = command.kind == Command::kStartDown;
    // Either key is enough, and both are tracked: with 1 and 2 down, letting go of 1 leaves the
    // player ready until 2 is released as well.
    session.setReady(held[0] || held[1]);
}

void NetworkTitle::type(int character, int keycode) {
    const bool enter = keycode == ALLEGRO_KEY_ENTER || keycode == ALLEGRO_KEY_PAD_ENTER;
    // The joiner's title offers to join again once the game is over.
    if (session.state() == NetSession::State::kEnded && enter && session.role() == NetSession::Role::kJoin) {
        // The old code is dropped, so a joiner who is asked again starts from an empty one.
        code.clear();
        session.again();
        return;
    }
    if (session.state() != NetSession::State::kCode) return;
    if (keycode == ALLEGRO_KEY_BACKSPACE) {
        if (!code.empty()) code.pop_back();
    } else if (enter) {
        // Enter on a code that JoinCode cannot read does nothing, and the characters stay to be
        // corrected.
        if (!JoinCode::read(code).empty()) session.typed(code);
    } else if (character > 0 && character < 128 && JoinCode::takes(static_cast<char>(character)) &&
               code.size() < static_cast<std::size_t>(JoinCode::kLength)) {
        code += static_cast<char>(std::toupper(character));
    }
}

void NetworkTitle::releaseHeld() {
    // Forgets the keys as well as telling the session; otherwise a key whose release does not
    // arrive would make the next hear() report ready again.
    held[0] = held[1] = false;
    session.setReady(false);
}

void NetworkTitle::update() {
    session.service();
    // Compared with the last text told, so a lasting problem is printed once and not on every
    // step. An empty text is remembered too, which lets the same problem be told again after it
    // has cleared.
    if (session.problem() != told) {
        told = session.problem();
        if (!told.empty()) std::fprintf(stderr, "network game: %s\n", told.c_str());
    }
    if (!router) return;
    // Hosting is over: the router takes the port back.
    if (session.closed()) router->release();
    const RouterPort::Answer answer = router->answer();
    // A state is told once, when it changes. After closing nothing is told, as routerLine() is
    // empty by then.
    if (answer.state == toldRouter || session.closed()) return;
    // Asking is remembered without being printed, so the result that follows counts as a change.
    toldRouter = answer.state;
    if (answer.state == RouterPort::State::kOpened)
        std::fprintf(stderr, "network game: %s (%s)\n", routerLine().c_str(), answer.protocol.c_str());
    else if (answer.state == RouterPort::State::kNotOpened)
        std::fprintf(stderr, "network game: %s (%s)\n", routerLine().c_str(), answer.why.c_str());
}

std::string NetworkTitle::statusLine() const {
    const std::string host = session.config().address + ":" + std::to_string(session.port());
    switch (session.state()) {
    case NetSession::State::kCode: {
        // Fills the places not typed yet with underscores: after two characters, kLength - 2 of
        // them follow.
        const std::string typed = code + std::string(JoinCode::kLength - code.size(), '_');
        return "Join code for " + host + ": " + JoinCode::shown(typed);
    }
    case NetSession::State::kWaiting:
        return "Waiting on UDP port " + std::to_string(session.port()) + ", join code " +
               JoinCode::shown(session.joinCode());
    case NetSession::State::kConnecting:
        return "Connecting to " + host + "...";
    case NetSession::State::kGreeting:
        return "Connected to " + session.partnerAddress() + ", checking the join code...";
    case NetSession::State::kPartnered:
    case NetSession::State::kStarted:
        // Watching is tested first, as a watcher has no partner line in either of these two
        // states.
        if (session.watching()) return "Watching " + host + "   round trip " + std::to_string(session.roundTripMs()) + " ms";
        if (session.comingBack() && session.state() == NetSession::State::kPartnered)
            return "Coming back into the game at " + session.partnerAddress() + "...";
        return "Partner " + session.partnerAddress() + "   round trip " + std::to_string(session.roundTripMs()) + " ms";
    case NetSession::State::kHeld:
        return "Waiting for your partner to come back";
    case NetSession::State::kEnded:
        break;
    }
    // Only the part before the colon; hintLine() shows the rest below it.
    return "Network game over: " + head(session.problem());
}

bool NetworkTitle::carryOnOffered() const {
    const NetSession::State state = session.state();
    // Only while no new partner is there to start with.
    return (state == NetSession::State::kWaiting || state == NetSession::State::kEnded) && canCarryOn && canCarryOn();
}

bool NetworkTitle::joinsAgain() const {
    return session.state() == NetSession::State::kEnded && session.role() == NetSession::Role::kJoin;
}

std::string NetworkTitle::hintLine() const {
    // The offer to carry on takes the place of the usual hints for waiting and ended, so it is
    // handled before the switch.
    if (carryOnOffered()) {
        const std::string problem = session.state() == NetSession::State::kWaiting ? kLastPartner + session.problem()
                                                                                     : tail(session.problem());
        const std::string offer = problem.empty() ? kCarryOnHint : problem + "  " + kCarryOnHint;
        // Going on alone is not the only way: the game may still be held for this joiner.
        return joinsAgain() ? offer + "  " + kJoinAgainHint : offer;
    }
    switch (session.state()) {
    case NetSession::State::kCode:
        return "Type the host's join code, then Enter";
    case NetSession::State::kWaiting:
        // Whole: a refused partner's versions are the point.
        return session.problem().empty() ? "Give your partner the join code. Escape quits"
                                         : kLastPartner + session.problem();
    case NetSession::State::kPartnered:
        if (session.watching()) return "Waiting for the players' next game. Escape quits";
        // Left empty because statusLine() already says that the player is coming back.
        if (session.comingBack()) return "";
        if (session.partnerReady()) return "Your partner holds start: hold 1, 2 or Start";
        return held[0] || held[1] ? "Waiting for your partner to hold start" : "Hold 1, 2 or Start to begin";
    case NetSession::State::kEnded: {
        // Watching comes before joinsAgain(), so that a watcher is told of watching and not of
        // joining.
        const std::string again = session.watching() ? "Enter watches again, Escape quits"
                                  : joinsAgain()       ? std::string(kJoinAgainHint) + ", Escape quits"
                                                       : "Escape quits";
        // With details the two are joined as a sentence each, such as "details. Escape quits".
        return tail(session.problem()).empty() ? again : tail(session.problem()) + ". " + again;
    }
    default:
        return "";
    }
}

std::string NetworkTitle::routerLine() const {
    if (!router || session.closed()) return "";
    const RouterPort::Answer answer = router->answer();
    const std::string port = std::to_string(session.port());
    switch (answer.state) {
    case RouterPort::State::kAsking:
        return "Asking your router to open UDP port " + port + "...";
    case RouterPort::State::kOpened: {
        // A friend's --join takes the usual port without being told.
        const std::string outside = std::to_string(answer.port);
        const bool usual = answer.port == NetSession::kDefaultPort;
        return "Port " + outside + " opened on your router: friends join " + answer.address + (usual ? "" : ":" + outside);
    }
    case RouterPort::State::kNotOpened:
        return "Your router did not open the port: forward UDP " + port + " to this machine, or play on one network";
    case RouterPort::State::kOff:
        break;
    }
    return "";
}

void NetworkTitle::draw(ALLEGRO_FONT* font) const {
    if (!font) return;
    const std::string routerSays = routerLine();
    // The small font is loaded only once there is a router line to draw, hence the mutable member
    // in a const method. A line that is not empty also means that router is not null, which the
    // next use relies on.
    if (!routerSays.empty() && Assets::load(smallFont, Assets::kFontPath, kSmallFontSize)) {
        const RouterPort::State state = router->answer().state;
        const ALLEGRO_COLOR colour = state == RouterPort::State::kOpened      ? al_map_rgb(96, 255, 96)
                                     : state == RouterPort::State::kNotOpened ? al_map_rgb(255, 160, 64)
                                                                              : al_map_rgb(160, 160, 160);
        al_draw_text(smallFont, colour, kCentreX, kRouterY, ALLEGRO_ALIGN_CENTRE, routerSays.c_str());
    }
    const bool ended = session.state() == NetSession::State::kEnded;
    const ALLEGRO_COLOR status = ended ? al_map_rgb(255, 96, 64) : al_map_rgb(255, 255, 255);
    drawFitted(font, status, kStatusY, statusLine());
    // Yellow when the local player has something to do, grey otherwise.
    const bool act = (session.state() == NetSession::State::kPartnered && !session.watching()) ||
                     session.state() == NetSession::State::kCode;
    const ALLEGRO_COLOR hint = act ? al_map_rgb(255, 255, 0) : al_map_rgb(160, 160, 160);
    std::string line = hintLine();
    // What became of the last partner, without saying so where it would not fit.
    if (line.compare(0, kLastPartner.size(), kLastPartner) == 0 &&
        al_get_text_width(font, line.c_str()) > kGameWidth - 2 * kMargin)
        line.erase(0, kLastPartner.size());
    // Taking off the prefix comes first; a line that is still too wide is then squeezed.
    drawFitted(font, hint, kHintY, line);
}

}  // namespace Game
