/*
 * Runs the page after a game: it puts the result into the high-score rows, lets the players edit
 * their initials there, saves the row and returns to the title. start() resets the state and
 * placeResult() decides whether there is a row to edit. From then on handleEvents() turns commands
 * into act() or leave(), while update() advances the fades and, in a network game, takes in the
 * partner's initials. Both paths change the names directly inside table.scores and meet in
 * saveOnceConfirmed(). The entering flag guards every access through name(), and render() notes
 * what it drew so that pictureChanged() can tell when a new frame is needed.
 */
#include "frontend/GameOverScreen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <allegro5/allegro_primitives.h>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "input/Command.h"
#include "input/Controls.h"
#include "input/KeyName.h"
#include "net/NetSession.h"
#include "play/HeroMarkers.h"

namespace Game {

ALLEGRO_SAMPLE* GameOverScreen::confirm = nullptr;
ALLEGRO_SAMPLE* GameOverScreen::sting = nullptr;
ALLEGRO_SAMPLE* GameOverScreen::fanfare = nullptr;

namespace {
const char* const kConfirmPath = "resources/sound/confirm.wav";
const char* const kStingPath = "resources/sound/gameover.wav";
const char* const kPagePath = "resources/graphics/gameover.png";
const char* const kFanfarePath = "resources/sound/highscore.wav";
const char* const kNewName = "AAA";
// The computer's initials: a hero it steered is never asked for any.
const char* const kComputerName = "CPU";
constexpr int kTextSize = 32;
constexpr int kMidSize = 24;
constexpr int kSmallSize = 16;
constexpr int kLetters = 26;

// The high scores' panel, where an empty table says so.
constexpr int kTableCentreY = 300;
// The arrows over and under the letter being chosen, from the text's top.
constexpr int kArrowAbove = -14;
constexpr int kArrowBelow = 38;
constexpr int kArrowHalf = 6;
constexpr int kArrowHeight = 8;

// How it ended, on the left.
constexpr int kEndingCentre = 160;
constexpr int kEndingPortraitsY = 88;
constexpr int kEndingPortraitGap = 36;
constexpr int kReasonY = 156;
constexpr int kReasonLineHeight = 30;
constexpr int kGoldLabelY = 260;
constexpr int kGoldY = 284;

// The keys, on the right: each player's four, then the way out.
constexpr int kKeysLeft = 1000;
constexpr int kKeysRight = 1240;
constexpr int kKeysCentre = 1120;
constexpr int kKeysTop = 88;
// The first block's heading is at 88 and its four keys at 112, 136, 160 and 184. The second
// heading follows at 88 + 148 = 236 and its last key at 332, which stays above the way out at 396.
constexpr int kPlayerKeysHeight = 148;
constexpr int kKeyLineHeight = 24;
constexpr int kLeaveY = 396;

// The message along the bottom.
constexpr float kMessageY = 588;
constexpr float kHintY = 640;
constexpr float kHint2Y = 664;

ALLEGRO_COLOR white() { return al_map_rgb(255, 255, 255); }
ALLEGRO_COLOR yellow() { return al_map_rgb(255, 255, 0); }
ALLEGRO_COLOR green() { return al_map_rgb(0, 255, 0); }
ALLEGRO_COLOR grey() { return al_map_rgb(178, 176, 190); }
ALLEGRO_COLOR fallenRed() { return al_map_rgb(250, 120, 110); }

// One step through A..Z, wrapping at both ends.
char stepLetter(char letter, int step) {
    // The remainder of a negative number is negative in C++, so kLetters is added and the
    // remainder taken again. Stepping back from 'A' gives -1, then 25, which is 'Z'.
    const int index = ((letter - 'A' + step) % kLetters + kLetters) % kLetters;
    return static_cast<char>('A' + index);
}

// A small triangle on the art's two-pixel grid, pointing up (direction -1) or down (+1)
// with its tip `height` from its base at y.
void drawArrow(float centreX, float baseY, int direction, ALLEGRO_COLOR colour) {
    for (int row = 0; row < kArrowHeight; row += 2) {
        // The product is divided as integers, so the strips' half-widths are 6, 5, 3 and 2 for
        // rows 0, 2, 4 and 6.
        const float half = kArrowHalf - row * kArrowHalf / kArrowHeight;
        const float y = baseY + direction * row;
        // The smaller y comes first either way: an upward strip lies above its y and a downward
        // one below it.
        al_draw_filled_rectangle(centreX - half, direction < 0 ? y - 2 : y, centreX + half, direction < 0 ? y : y + 2,
                                 colour);
    }
}
}  // namespace

GameOverScreen::GameOverScreen(const InitialsLayout& keys)
    : keys(keys) {}

GameOverScreen::~GameOverScreen() {
    if (page) al_destroy_bitmap(page);
}

// The result must be set before this runs. The table is read before placeResult(), which ranks the
// result against the rows just read, and every field left from an earlier showing is reset here.
void GameOverScreen::start(Engine*) {
    table.open();
    leaving = false;
    transition = fades.restart();
    entering = false;
    newRow = kNoRow;
    cursor1 = cursor2 = 0;
    initialsSent = false;
    rowSaved = false;
    shownFor = 0.0;
    replayed = result.replayed;
    if (!replayed) placeResult();
}

void GameOverScreen::placeResult() {
    // A table that could not be read takes no result it could not keep.
    if (!table.readable) return;
    Score entry;
    entry.points = result.points;
    entry.player1Class = result.classes[0];
    entry.player2Class = result.classes[1];
    entry.player1Name = result.computer[0] ? kComputerName : kNewName;
    entry.player2Name = result.computer[1] ? kComputerName : kNewName;
    // An equal score ranks below the stored one, so 50 points get no row in a full table whose
    // lowest entry has 50. The returned value is compared with this class's kNoRow, so the table's
    // own "no row" value must stay equal to it.
    newRow = table.place(entry);
    entering = newRow != kNoRow;
    // A computer's cursor starts confirmed, so only the human player is waited for. With two
    // computers doneHere() is true at once, and the row is saved when the screen stops or the
    // program ends.
    if (result.computer[0]) cursor1 = kConfirmed;
    if (result.computer[1]) cursor2 = kConfirmed;
}

void GameOverScreen::saveRow() {
    if (newRow == kNoRow || rowSaved) return;
    // The entry is copied out because record() reads the file again, places the entry there and
    // replaces table.scores with the outcome.
    const Score entry = table.scores[newRow];
    int row;
    rowSaved = table.record(entry, row);
    if (!rowSaved) return;
    // Results saved by another game meanwhile are in the table now, and may have moved ours.
    newRow = row;
    // Better results pushed the row out of the table. Clearing entering keeps name() from being
    // called with kNoRow as an index, and lets the players leave.
    if (newRow == kNoRow) entering = false;
}

// Called from act() and hearPartner() alike, since either player may be the last to confirm.
void GameOverScreen::saveOnceConfirmed() {
    if (cursor1 == kConfirmed && cursor2 == kConfirmed) saveRow();
}

// This also runs after a save on confirmation, where rowSaved turns it into nothing. With no new
// row, as after a replay, there is nothing to write either.
void GameOverScreen::stop(Engine*) { saveRow(); }

void GameOverScreen::programEnds(Engine*) { saveRow(); }

void GameOverScreen::handleEvents(Engine* engine, ALLEGRO_EVENT* event) {
    const Controls::Commands& commands = engine->controls.read(*event, nullptr, &keys);
    // The event has already gone through the controls by now; during a fade only the resulting
    // commands are dropped.
    if (transition) return;
    for (const Command& command : commands) {
        if (command.kind == Command::kBack) {
            // Escape may come in the middle of editing, so the partner gets the letters as they
            // stand, for instance "AAA" if none was touched. Initials sent earlier on confirming
            // are not sent again.
            sendInitials();
            engine->jumpScreen(kTitleScreen);
            return;
        }
        if (command.kind == Command::kEnter && doneHere()) {
            leave();
            return;
        }
        // Over the network every key and pad here is the local player's.
        if (command.kind == Command::kInitials) act(network ? network->localHero() : command.player, command.initials);
    }
}

bool GameOverScreen::doneHere() const {
    if (!entering) return true;
    // A partner whose table did not take the result sends no initials: theirs
    // then stand as they are, as when leaving by Escape.
    if (network) return (network->localHero() == 0 ? cursor1 : cursor2) == kConfirmed;
    return cursor1 == kConfirmed && cursor2 == kConfirmed;
}

void GameOverScreen::act(int player, InitialsLayout::Action action) {
    edited = true;
    const bool forwardOrBack = action == InitialsLayout::kForward || action == InitialsLayout::kBack;
    int& cursor = player == 0 ? cursor1 : cursor2;
    // A confirmed name cannot be reopened. While the other player is still editing, doneHere() is
    // false and the confirmed player's keys do nothing; afterwards the same forward or back key
    // leaves.
    if (!entering || cursor == kConfirmed) {
        if (forwardOrBack && doneHere()) leave();
        return;
    }
    std::string& letters = name(player);
    switch (action) {
    case InitialsLayout::kPreviousLetter:
        letters[cursor] = stepLetter(letters[cursor], -1);
        break;
    case InitialsLayout::kNextLetter:
        letters[cursor] = stepLetter(letters[cursor], 1);
        break;
    case InitialsLayout::kForward:
        // The cursor goes 0, 1, 2 and then 3, which is kConfirmed, so the third forward confirms
        // the name.
        ++cursor;
        if (cursor == kConfirmed) {
            Sound::play(confirm, kConfirmPath);
            // Sending must come before saving: saveRow() can find the row pushed out and clear
            // entering, and sendInitials() would then return without sending.
            sendInitials();
            saveOnceConfirmed();
        }
        break;
    case InitialsLayout::kBack:
        cursor = std::max(0, cursor - 1);
        break;
    default:
        break;
    }
    // A letter just chosen shows lit at once.
    shownFor = 0.0;
}

// Valid only while newRow is a real row; the callers check entering first. The reference points
// into table.scores, so it must not be kept across saveRow(), which can replace the rows.
std::string& GameOverScreen::name(int player) {
    return player == 0 ? table.scores[newRow].player1Name : table.scores[newRow].player2Name;
}

void GameOverScreen::sendInitials() {
    if (!network || !entering || initialsSent) return;
    const std::string& own = name(network->localHero());
    // Only the pointer is passed on, without a length, so the name must have exactly the length
    // the message carries.
    if (own.size() != Message::kInitialsLength) return;
    network->sendInitials(own.data());
    initialsSent = true;
}

void GameOverScreen::hearPartner(Engine* engine) {
    network->service();
    if (network->state() == NetSession::State::kEnded) {
        // The partner left or the line went quiet: the title says which.
        engine->jumpScreen(kTitleScreen);
        return;
    }
    const int partner = 1 - network->localHero();
    int& cursor = partner == 0 ? cursor1 : cursor2;
    char initials[Message::kInitialsLength];
    // The partner's initials are asked for only while their name is still open, so a confirmed
    // name is not overwritten.
    if (!entering || cursor == kConfirmed || !network->partnerInitials(initials)) return;
    // The buffer has no room for a terminating zero, hence the explicit length.
    name(partner).assign(initials, Message::kInitialsLength);
    cursor = kConfirmed;
    edited = true;
    saveOnceConfirmed();
}

void GameOverScreen::leave() {
    leaving = true;
    // A set transition makes handleEvents() drop further commands, so leaving starts only once;
    // the leaving flag tells update() that this fade ends at the title.
    transition = &fades.out;
}

void GameOverScreen::update(Engine* engine, double dt) {
    shownFor += dt;
    // The network is served during the fades too, so a partner's initials can still arrive and be
    // saved after the local player has chosen to leave.
    if (network) hearPartner(engine);
    if (leaving) {
        // The fade is tested before it is advanced, so its finished state stands until the next
        // update and can be drawn before the jump.
        if (transition->isFinished()) engine->jumpScreen(kTitleScreen);
        else transition->update(dt);
    } else if (transition) {
        transition->update(dt);
        if (transition->isFinished()) {
            transition = nullptr;
            // Once "GAME OVER" stands in full, after any sting of the game's own end; a new
            // entry in the table gets its fanfare instead.
            if (entering) Sound::play(fanfare, kFanfarePath);
            else Sound::play(sting, kStingPath);
            Sound::playLoopingAfterEffects(engine->theme);
        }
    }
}

// Even intervals are lit: 0.3 s falls in interval 0 and is lit, 0.5 s in interval 1 and is not,
// 0.9 s in interval 2 and is lit again.
bool GameOverScreen::blinkLit() const { return static_cast<long>(shownFor / kBlinkSeconds) % 2 == 0; }

void GameOverScreen::drawCursor(const std::string& name, int cursor, float x, float y, int align) const {
    if (cursor == kConfirmed) {
        al_draw_text(textFont, green(), x, y, align, name.c_str());
        return;
    }
    if (cursor >= static_cast<int>(name.size())) return;
    const int width = al_get_text_width(textFont, name.c_str());
    const float left = align == ALLEGRO_ALIGN_RIGHT ? x - width : x;
    // The letter's place is measured from the text before it. For a right-aligned name 60 wide
    // ending at x = 600, the name starts at 540; if its first letter is 20 wide, cursor 1 draws at
    // 560.
    const float letterLeft = left + al_get_text_width(textFont, name.substr(0, cursor).c_str());
    const char letter[2] = {name[cursor], '\0'};
    const float centre = letterLeft + al_get_text_width(textFont, letter) / 2;
    // Up for the next letter, down for the previous, as the keys' panel shows them.
    drawArrow(centre, y + kArrowAbove, -1, green());
    drawArrow(centre, y + kArrowBelow, 1, green());
    // Nothing is drawn in the unlit half, which leaves visible what drawRow() has already put
    // there in yellow.
    if (blinkLit()) al_draw_text(textFont, green(), letterLeft, y, ALLEGRO_ALIGN_LEFT, letter);
}

void GameOverScreen::drawRow(int row) const {
    const Score& score = table.scores[row];
    rows.draw(score, row, textFont, row == newRow ? yellow() : white());
    // Without a new result newRow is -1, which matches no row, so no cursor is drawn.
    if (row != newRow || !textFont) return;
    const int centre = Engine::kWidth / 2;
    const float y = ScoreRows::textY(row);
    drawCursor(score.player1Name, cursor1, centre - ScoreRows::kNameGap, y, ALLEGRO_ALIGN_RIGHT);
    drawCursor(score.player2Name, cursor2, centre + ScoreRows::kNameGap, y, ALLEGRO_ALIGN_LEFT);
}

void GameOverScreen::drawEnding() const {
    rows.drawPortrait(result.classes[0], kEndingCentre - kEndingPortraitGap - 24, kEndingPortraitsY);
    rows.drawPortrait(result.classes[1], kEndingCentre + kEndingPortraitGap - 24, kEndingPortraitsY);
    if (!midFont || !smallFont || !textFont) return;
    float y = kReasonY;
    // That nobody fell is taken to mean the time ran out. If only the second hero fell, the two
    // lines read "Player 2" and "fell".
    if (result.fell[0] && result.fell[1]) {
        al_draw_text(midFont, fallenRed(), kEndingCentre, y, ALLEGRO_ALIGN_CENTRE, "Both heroes");
    } else if (result.fell[0] || result.fell[1]) {
        const int fallen = result.fell[0] ? 0 : 1;
        al_draw_text(midFont, HeroMarkers::playerColour(fallen), kEndingCentre, y, ALLEGRO_ALIGN_CENTRE,
                     fallen == 0 ? "Player 1" : "Player 2");
    } else {
        al_draw_text(midFont, yellow(), kEndingCentre, y, ALLEGRO_ALIGN_CENTRE, "Time");
    }
    y += kReasonLineHeight;
    const bool anyFell = result.fell[0] || result.fell[1];
    al_draw_text(midFont, anyFell ? fallenRed() : yellow(), kEndingCentre, y, ALLEGRO_ALIGN_CENTRE,
                 anyFell ? "fell" : "ran out");
    al_draw_text(smallFont, grey(), kEndingCentre, kGoldLabelY, ALLEGRO_ALIGN_CENTRE,
                 result.watched ? "the game's gold" : replayed ? "the replay's gold" : "your gold");
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminating zero, so 16
    // are enough.
    char gold[16];
    std::snprintf(gold, sizeof gold, "%d", result.points);
    al_draw_text(textFont, yellow(), kEndingCentre, kGoldY, ALLEGRO_ALIGN_CENTRE, gold);
}

void GameOverScreen::drawKey(const char* what, int keycode, int y, int arrow) const {
    float x = kKeysLeft;
    if (arrow) {
        // drawArrow() starts at the base, so an upward arrow starts at y + 12 and a downward one
        // at y + 4; both then fill y + 4 to y + 12. The label moves right by 22 to clear them.
        drawArrow(x + kArrowHalf, arrow < 0 ? y + 12 : y + 4, arrow, green());
        x += 2 * kArrowHalf + 10;
    }
    al_draw_text(smallFont, grey(), x, y, ALLEGRO_ALIGN_LEFT, what);
    al_draw_text(smallFont, white(), kKeysRight, y, ALLEGRO_ALIGN_RIGHT, KeyName::of(keycode).c_str());
}

void GameOverScreen::drawKeys() const {
    if (!smallFont) return;
    for (int player = 0; player < 2; ++player) {
        int y = kKeysTop + kPlayerKeysHeight * player;
        const char* who = result.computer[player] ? "Computer" : player == 0 ? "Player 1" : "Player 2";
        al_draw_text(smallFont, HeroMarkers::playerColour(player), kKeysCentre, y, ALLEGRO_ALIGN_CENTRE, who);
        // The computer's initials are its own: it has no keys to show.
        if (result.computer[player]) continue;
        y += kKeyLineHeight;
        drawKey("letter", keys.keyOf(player, InitialsLayout::kNextLetter), y, -1);
        drawKey("letter", keys.keyOf(player, InitialsLayout::kPreviousLetter), y += kKeyLineHeight, 1);
        drawKey("next", keys.keyOf(player, InitialsLayout::kForward), y += kKeyLineHeight);
        drawKey("back", keys.keyOf(player, InitialsLayout::kBack), y += kKeyLineHeight);
    }
    int y = kLeaveY;
    drawKey("leave", ALLEGRO_KEY_ESCAPE, y);
    if (doneHere()) drawKey("or", ALLEGRO_KEY_ENTER, y += kKeyLineHeight);
}

void GameOverScreen::drawMessage() const {
    const int centre = Engine::kWidth / 2;
    if (!midFont || !smallFont) return;
    // The order of the tests matters: a watched game is named as such even if it also counts as
    // replayed. A row pushed out while saving has cleared entering, so the last message appears
    // then.
    const char* message = entering ? "Congratulations, you got a high score!"
                          : result.watched ? "A watched game: the table stays as it is."
                          : replayed       ? "A replayed game: the table stays as it is."
                                     : "Get more gold to beat the high score!";
    al_draw_text(midFont, yellow(), centre, kMessageY, ALLEGRO_ALIGN_CENTRE, message);
    if (!doneHere()) {
        // Two people edit side by side only in a local game without a computer player; over the
        // network each screen edits one name.
        const bool both = !network && !result.computer[0] && !result.computer[1];
        al_draw_text(smallFont, grey(), centre, kHintY, ALLEGRO_ALIGN_CENTRE,
                     both ? "Both players at once: choose each letter, then next." : "Choose each letter, then next.");
        al_draw_text(smallFont, grey(), centre, kHint2Y, ALLEGRO_ALIGN_CENTRE,
                     "Next on the third letter keeps your initials.");
    } else {
        const std::string hint = "Next, back or " + KeyName::of(ALLEGRO_KEY_ENTER) + " goes back to the title.";
        al_draw_text(smallFont, grey(), centre, kHintY, ALLEGRO_ALIGN_CENTRE, hint.c_str());
    }
}

bool GameOverScreen::pictureChanged(bool, double remainder) const {
    // A missing page or text font counts as a change, so render() runs again and has another
    // chance to load it. The blink matters only while initials are being entered.
    return edited || !page || !textFont || Transition::veilOf(transition, remainder) != shownVeil ||
           (entering && blinkLit() != shownLit);
}

void GameOverScreen::render(Engine*, double remainder) {
    // These three record the state this frame shows, for pictureChanged() to compare with; a new
    // thing that alters the picture needs the same treatment or it will not be redrawn.
    edited = false;
    shownVeil = Transition::veilOf(transition, remainder);
    shownLit = blinkLit();
    al_clear_to_color(al_map_rgb(0, 0, 0));
    Assets::load(page, kPagePath);
    Assets::load(textFont, Assets::kFontPath, kTextSize);
    Assets::load(midFont, Assets::kFontPath, kMidSize);
    Assets::load(smallFont, Assets::kFontPath, kSmallSize);
    if (page) al_draw_bitmap(page, 0, 0, 0);
    for (int row = 0; row < static_cast<int>(table.scores.size()); ++row) drawRow(row);
    if (table.scores.empty() && midFont)
        al_draw_text(midFont, grey(), Engine::kWidth / 2, kTableCentreY, ALLEGRO_ALIGN_CENTRE, "no scores yet");
    drawEnding();
    drawKeys();
    drawMessage();
    // The veil comes last so that it covers everything drawn before it.
    if (transition) transition->render(remainder);
}

}  // namespace Game
