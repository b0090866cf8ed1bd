/*
 * Runs the title as a small state machine: fade in, wait, then fade out towards a game or the
 * demo. Events only set flags and timers; update() turns them into a decision, and leave()
 * finishes the fade and changes screen. While `transition` is set, input is dropped, so nothing
 * can be pressed into a screen that is entering or leaving. Drawing works from a Look, a snapshot
 * that also tells whether a new frame would differ from the last. With `network` set, the session
 * decides the start and the local hold flags stay unused.
 */
#include "frontend/TitleScreen.h"

#include <allegro5/allegro_primitives.h>
#include <iterator>

#include "display/GameSize.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "frontend/NetworkTitle.h"
#include "input/Command.h"
#include "input/Controls.h"
#include "play/HeroMarkers.h"

namespace Game {

ALLEGRO_SAMPLE* TitleScreen::titleStopSnd = nullptr;
ALLEGRO_SAMPLE* TitleScreen::startSnd = nullptr;

namespace {
const char* const kTitlePath = "resources/graphics/title.png";
const char* const kCreditsPath = "resources/graphics/credits.png";
const char* const kTitleStopPath = "resources/sound/title_stop.wav";
const char* const kStartPath = "resources/sound/start.wav";
constexpr float kCreditsY = 674;
constexpr float kCentreX = kGameWidth / 2;
constexpr float kReadyY = 620;
// The landed title's rise and fall, in art pixels from where it rests.
constexpr int kBob[] = {0, 1, 2, 1};
constexpr int kArtPixel = 2;
// Under the invitation, clear of the credits at both ends.
constexpr float kAloneHintY = 664;
// The bar that fills while one start key is held alone, under its two lines.
constexpr float kHoldBarWidth = 400;
constexpr float kHoldBarHeight = 8;
constexpr float kHoldBarY = 668;
// The bar grows in 100 steps, each 4 pixels wide and 0.02 seconds long, so frames within one step
// are equal.
constexpr int kHoldSteps = 100;
// Under the title picture, at the right, clear of the invitation.
constexpr float kHintX = kGameWidth - 12;
constexpr float kHintY = 622;
}  // namespace

TitleScreen::~TitleScreen() {
    if (titleImage) al_destroy_bitmap(titleImage);
    if (creditsImage) al_destroy_bitmap(creditsImage);
}

// Resets each flag and timer of the previous visit, since the same object is started again. Loaded
// pictures, `onlyPlayer` and `network` are kept.
void TitleScreen::start(Engine* engine) {
    // The theme goes on from the attract mode and the instructions; after a game it starts anew.
    Sound::playLooping(engine->theme);
    starting = false;
    attracting = false;
    idleTime = 0.0;
    transition = fades.restart();
    player1Held = player2Held = false;
    heldAlone = 0.0;
    carryingOn = false;
    backHeld = kNotHeld;
    titleLanded = false;
    landedFor = 0.0;
    titleY = kTitleStartY;
    blinkInterval = blinkTimer = kBlinkSeconds;
    textVisible = false;
    if (network) network->enter();
}

void TitleScreen::stop(Engine*) {}

void TitleScreen::handleEvents(Engine* engine, ALLEGRO_EVENT* event) {
    // Reading comes before the fade check, so the controls get the events of a fade too.
    const Controls::Commands& commands = engine->controls.read(*event);
    if (event->type == ALLEGRO_EVENT_KEY_DOWN || event->type == ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN) idleTime = 0.0;
    // A start key pressed during the fade-in is not remembered: it must be pressed again once the
    // fade is over.
    if (transition) return;
    if (network && event->type == ALLEGRO_EVENT_KEY_CHAR) network->type(event->keyboard.unichar, event->keyboard.keycode);
    // Over the network the title must go on hearing the partner: no options there.
    if (!network && event->type == ALLEGRO_EVENT_KEY_DOWN && event->keyboard.keycode == ALLEGRO_KEY_O) {
        engine->jumpScreen(kOptionsScreen);
        return;
    }
    for (const Command& command : commands) {
        if (network) network->hear(command);
        // Stays set until the next start(), so a tap is enough here, unlike the local holds.
        if (network && command.kind == Command::kStartDown && network->carryOnOffered()) carryingOn = true;
        switch (command.kind) {
        case Command::kStartDown:
        case Command::kStartUp:
            // Down sets the player's flag and up clears it, which is how update() can see two keys
            // held together.
            if (!network) (command.player == 0 ? player1Held : player2Held) = command.kind == Command::kStartDown;
            break;
        case Command::kBackDown:
            // Starts the count that update() carries on; kBack arriving before it reaches a second
            // quits instead.
            if (!network) backHeld = 0.0;
            break;
        case Command::kBack:
            if (network) network->leave();
            engine->quit = true;
            break;
        default:
            break;
        }
    }
}

// Forgets the holds without waiting for key releases; the next update() then sets `heldAlone` back
// to zero.
void TitleScreen::releaseHeld(Engine*) {
    player1Held = player2Held = false;
    backHeld = kNotHeld;
    if (network) network->releaseHeld();
}

void TitleScreen::blink(double dt) {
    blinkTimer -= dt;
    if (blinkTimer < 0) {
        textVisible = !textVisible;
        // Adding the interval keeps the overshoot, so the rhythm does not drift: at -0.01 with an
        // interval of 0.5 the next wait is 0.49.
        blinkTimer += blinkInterval;
    }
}

void TitleScreen::slideTitle(double dt) {
    // The slide covers 736 pixels at 720 a second, a little over one second. The last step may
    // pass the rest position; the next call puts it right.
    if (titleY < kTitleRestY) {
        titleY += dt * kTitleSpeed;
        return;
    }
    if (!titleLanded) {
        Sound::play(titleStopSnd, kTitleStopPath);
        titleLanded = true;
    } else {
        landedFor += dt;
    }
    // At 1.2 seconds after landing, 1.2 / 0.5 gives step 2, whose offset 2 makes y = 16 + 2 * 2 =
    // 20. Set from the rest position each time, y gathers no error.
    const int step = static_cast<int>(landedFor / kBobStepSeconds) % static_cast<int>(std::size(kBob));
    titleY = kTitleRestY + kArtPixel * kBob[step];
}

int TitleScreen::holdingAlone() const {
    // Equal flags mean both keys or neither, and neither case is a lone hold.
    if (network || player1Held == player2Held) return kBothPlayers;
    return player1Held ? 0 : 1;
}

void TitleScreen::update(Engine* engine, double dt) {
    if (network) network->update();
    blink(dt);
    slideTitle(dt);
    const int alone = holdingAlone();
    // Any break in the hold drops the count to zero, so short holds never add up to two seconds.
    heldAlone = alone != kBothPlayers && !starting && !transition ? heldAlone + dt : 0.0;
    // The sentinel is tested first, because adding time to -1 would turn "not held" into a running
    // count.
    if (backHeld != kNotHeld && (backHeld += dt) >= kOptionsHoldSeconds) {
        // Its release comes to the options screen, which does not take it for a leave.
        backHeld = kNotHeld;
        engine->jumpScreen(kOptionsScreen);
        return;
    }
    // Over the network the partners' start keys meet in the session.
    int players = kBothPlayers;
    bool start = false;
    if (network) {
        start = network->started() || carryingOn;
        // A session that has started wins over carrying on, and both players then stay in the
        // game.
        if (!network->started() && carryingOn) players = kCarryOn;
    } else if (onlyPlayer != kBothPlayers) {
        // In this mode the other player's start key has no effect, and there is no two-second
        // wait.
        start = onlyPlayer == 0 ? player1Held : player2Held;
        players = onlyPlayer;
    } else if (player1Held && player2Held) {
        start = true;
    } else if (alone != kBothPlayers && heldAlone >= kAloneSeconds) {
        start = true;
        players = alone;
    }
    if (start) {
        // `start` can stay true through the whole fade, so this guard makes the choice, the sound
        // and the switch of fades happen once.
        if (!starting) {
            if (choosePlayers) choosePlayers(players);
            Sound::play(startSnd, kStartPath);
            // Over the network the game comes next: the theme fades with the title.
            if (network) Sound::fadeOutMusic(ScreenFades::kSeconds);
            blinkInterval = blinkTimer = kStartBlinkSeconds;
            textVisible = true;
            starting = true;
            transition = &fades.out;
        }
    } else if (!starting && !attracting) {
        if (transition) {
            transition->update(dt);
            // Clearing the pointer is what lets handleEvents() accept input.
            if (transition->isFinished()) transition = nullptr;
        }
        idleTime += dt;
        // Not while a player holds a start key, waiting for the other.
        if (idleTime >= kAttractSeconds && !transition && !player1Held && !player2Held && !network) {
            attracting = true;
            transition = &fades.out;
        }
        return;
    }
    // Reached while `starting` or `attracting` is set, even if the start keys have been let go
    // since.
    leave(engine, dt);
}

// The end is tested before the fade advances, so the jump comes one update after the fade finishes
// and leaves room to draw its last frame.
void TitleScreen::leave(Engine* engine, double dt) {
    if (!transition) return;
    // Over the network both games start together: neither waits on the instructions.
    if (transition->isFinished()) engine->jumpScreen(!starting ? kDemoScreen : network ? kGameScreen : kInfoScreen);
    else transition->update(dt);
}

TitleScreen::Look TitleScreen::look(double remainder) const {
    const int alone = onlyPlayer == kBothPlayers && !starting ? holdingAlone() : kBothPlayers;
    // Half the time, 1.0 of 2.0 seconds, gives 50. Cutting to whole steps spares redraws for
    // changes too small to show.
    const int filled = alone == kBothPlayers ? 0 : static_cast<int>(heldAlone / kAloneSeconds * kHoldSteps);
    Look now{titleY, textVisible, starting, Transition::veilOf(transition, remainder), alone, filled, {}};
    if (network) now.network = network->statusLine() + "\n" + network->hintLine() + "\n" + network->routerLine();
    return now;
}

bool TitleScreen::pictureChanged(bool, double remainder) const {
    // A picture still missing is looked for again on every frame.
    return !titleImage || !creditsImage || !font || !smallFont || !(look(remainder) == shown);
}

void TitleScreen::render(Engine*, double remainder) {
    // Stored before any drawing, as pictureChanged() compares the next look with it and the hold
    // bar is drawn from it.
    shown = look(remainder);
    // The fade-in's first moment is all veil: the pictures load when they first show,
    // and the program's first frame is up the sooner.
    if (shown.veil == Transition::kOpaqueVeil) {
        transition->render(remainder);
        return;
    }
    Assets::load(titleImage, kTitlePath);
    Assets::load(creditsImage, kCreditsPath);
    Assets::load(font, Assets::kFontPath, kFontSize);
    Assets::load(smallFont, Assets::kFontPath, kSmallFontSize);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    if (titleImage) al_draw_bitmap(titleImage, 0, titleY, 0);
    if (creditsImage) al_draw_bitmap(creditsImage, 0, kCreditsY, 0);
    if (smallFont && !network)
        al_draw_text(smallFont, al_map_rgb(200, 200, 210), kHintX, kHintY, ALLEGRO_ALIGN_RIGHT, kOptionsHint);
    // Once `starting` is set, a network game also falls through to the "Get ready" line below.
    if (network && !starting) {
        network->draw(smallFont);
    } else if (shown.holding != kBothPlayers) {
        drawHold();
    } else if (font) {
        // Drawn outside the `textVisible` tests, so this hint stays steady while the invitation
        // blinks.
        if (!starting && onlyPlayer == kBothPlayers && smallFont)
            al_draw_text(smallFont, al_map_rgb(200, 200, 200), kCentreX, kAloneHintY, ALLEGRO_ALIGN_CENTRE, kAloneHint);
        if (textVisible && starting) {
            al_draw_text(font, al_map_rgb(255, 255, 0), kCentreX, kReadyY, ALLEGRO_ALIGN_CENTRE, "Get ready to loot!");
        } else if (textVisible && onlyPlayer != kBothPlayers) {
            const ALLEGRO_COLOR white = al_map_rgb(255, 255, 255);
            al_draw_text(font, white, kCentreX, kInvitationY[0], ALLEGRO_ALIGN_CENTRE,
                         onlyPlayer == 0 ? "Player 1" : "Player 2");
            if (smallFont)
                al_draw_text(smallFont, white, kCentreX, kInvitationY[1], ALLEGRO_ALIGN_CENTRE, kOnlyInvitation);
        } else if (textVisible) {
            drawInvitation(font, smallFont);
        }
    }
    // Last, so that the veil covers everything drawn above.
    if (transition) transition->render(remainder);
}

void TitleScreen::drawHold() const {
    // Steady while it fills, in the holder's badge colour.
    const ALLEGRO_COLOR colour = HeroMarkers::playerColour(shown.holding);
    if (font)
        al_draw_text(font, colour, kCentreX, kInvitationY[0], ALLEGRO_ALIGN_CENTRE,
                     shown.holding == 0 ? "Player 1" : "Player 2");
    if (smallFont)
        al_draw_text(smallFont, colour, kCentreX, kInvitationY[1], ALLEGRO_ALIGN_CENTRE,
                     "keep holding to play with the computer");
    const float left = kCentreX - kHoldBarWidth / 2;
    // 50 steps fill 400 * 50 / 100 = 200 pixels; the cap keeps the fill inside the frame.
    const float filled = kHoldBarWidth * (shown.filled < kHoldSteps ? shown.filled : kHoldSteps) / kHoldSteps;
    al_draw_filled_rectangle(left, kHoldBarY, left + kHoldBarWidth, kHoldBarY + kHoldBarHeight, al_map_rgb(40, 40, 48));
    al_draw_filled_rectangle(left, kHoldBarY, left + filled, kHoldBarY + kHoldBarHeight, colour);
    // The outline goes over the track and the fill, so neither hides its inner edge.
    al_draw_rectangle(left, kHoldBarY, left + kHoldBarWidth, kHoldBarY + kHoldBarHeight, al_map_rgb(255, 255, 255), 2);
}

// Uses no state of the screen, so another screen can call it with its own fonts; a null font skips
// just its own line.
void TitleScreen::drawInvitation(ALLEGRO_FONT* big, ALLEGRO_FONT* small) {
    const ALLEGRO_COLOR white = al_map_rgb(255, 255, 255);
    if (big) al_draw_text(big, white, kCentreX, kInvitationY[0], ALLEGRO_ALIGN_CENTRE, kInvitation[0]);
    if (small) al_draw_text(small, white, kCentreX, kInvitationY[1], ALLEGRO_ALIGN_CENTRE, kInvitation[1]);
}

}  // namespace Game
