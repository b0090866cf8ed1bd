#include "frontend/GameOverScreen.h"

#include <algorithm>
#include <cstdio>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "input/Command.h"
#include "input/Controls.h"
#include "net/NetSession.h"

namespace Game {

ALLEGRO_SAMPLE* GameOverScreen::confirm = nullptr;
ALLEGRO_SAMPLE* GameOverScreen::sting = nullptr;
ALLEGRO_SAMPLE* GameOverScreen::fanfare = nullptr;

namespace {
const char* const kConfirmPath = "resources/sound/confirm.wav";
const char* const kStingPath = "resources/sound/gameover.wav";
const char* const kFanfarePath = "resources/sound/highscore.wav";
const char* const kNewName = "AAA";
constexpr int kTitleSize = 50;
constexpr int kTextSize = 32;
constexpr int kLetters = 26;

constexpr float kTitleY = 40;
constexpr float kHeadingY = 148;
constexpr int kFirstRowY = 212;
constexpr int kRowHeight = 64;
constexpr int kRowTextOffset = 12;
// From the centre of the screen: where names end/start and portraits stand.
constexpr int kNameGap = 160;
constexpr int kPortrait1Offset = -140;
constexpr int kPortrait2Offset = 92;
constexpr float kCongratulationsY = 620;
constexpr float kMoreGoldY = 584;
constexpr float kFinalScoreY = 640;
constexpr int kFinalPortraitY = 628;

ALLEGRO_COLOR white() { return al_map_rgb(255, 255, 255); }
ALLEGRO_COLOR yellow() { return al_map_rgb(255, 255, 0); }
ALLEGRO_COLOR green() { return al_map_rgb(0, 255, 0); }

// One step through A..Z, wrapping at both ends.
char stepLetter(char letter, int step) {
    const int index = ((letter - 'A' + step) % kLetters + kLetters) % kLetters;
    return static_cast<char>('A' + index);
}
}  // namespace

GameOverScreen::GameOverScreen(const InitialsLayout& keys)
    : warriorPortrait(new Warrior()), roguePortrait(new Rogue()), magePortrait(new Mage()), keys(keys) {}

GameOverScreen::~GameOverScreen() = default;

void GameOverScreen::start(Engine*) {
    table.open();
    leaving = false;
    transition = fades.restart();
    entering = false;
    newRow = kNoRow;
    cursor1 = cursor2 = 0;
    initialsSent = false;
    rowSaved = false;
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
    entry.player1Name = entry.player2Name = kNewName;
    newRow = table.place(entry);
    entering = newRow != kNoRow;
}

void GameOverScreen::saveRow() {
    if (newRow == kNoRow || rowSaved) return;
    const Score entry = table.scores[newRow];
    int row;
    rowSaved = table.record(entry, row);
    if (!rowSaved) return;
    // Results saved by another game meanwhile are in the table now, and may have moved ours.
    newRow = row;
    if (newRow == kNoRow) entering = false;
}

void GameOverScreen::saveOnceConfirmed() {
    if (cursor1 == kConfirmed && cursor2 == kConfirmed) saveRow();
}

void GameOverScreen::stop(Engine*) { saveRow(); }

void GameOverScreen::programEnds(Engine*) { saveRow(); }

void GameOverScreen::handleEvents(Engine* engine, ALLEGRO_EVENT* event) {
    const Controls::Commands& commands = engine->controls.read(*event, nullptr, &keys);
    if (transition) return;
    for (const Command& command : commands) {
        if (command.kind == Command::kBack) {
            sendInitials();
            engine->jumpScreen(kTitleScreen);
            return;
        }
        // Over the network every key and pad here is the local player's.
        if (command.kind == Command::kInitials) act(network ? network->localHero() : command.player, command.initials);
    }
}

void GameOverScreen::act(int player, InitialsLayout::Action action) {
    edited = true;
    const bool forwardOrBack = action == InitialsLayout::kForward || action == InitialsLayout::kBack;
    if (!entering) {
        if (forwardOrBack) leave();
        return;
    }
    int& cursor = player == 0 ? cursor1 : cursor2;
    const int other = player == 0 ? cursor2 : cursor1;
    if (cursor == kConfirmed) {
        // A partner whose table did not take the result sends no initials: theirs
        // then stand as they are, as when leaving by Escape.
        if (forwardOrBack && (other == kConfirmed || network)) leave();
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
        ++cursor;
        if (cursor == kConfirmed) {
            Sound::play(confirm, kConfirmPath);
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
}

std::string& GameOverScreen::name(int player) {
    return player == 0 ? table.scores[newRow].player1Name : table.scores[newRow].player2Name;
}

void GameOverScreen::sendInitials() {
    if (!network || !entering || initialsSent) return;
    const std::string& own = name(network->localHero());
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
    if (!entering || cursor == kConfirmed || !network->partnerInitials(initials)) return;
    name(partner).assign(initials, Message::kInitialsLength);
    cursor = kConfirmed;
    edited = true;
    saveOnceConfirmed();
}

void GameOverScreen::leave() {
    leaving = true;
    transition = &fades.out;
}

void GameOverScreen::update(Engine* engine, double dt) {
    if (network) hearPartner(engine);
    if (leaving) {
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
        }
    }
}

Player* GameOverScreen::portrait(int classCode) const {
    switch (classCode) {
    case Player::kWarrior:
        return warriorPortrait.get();
    case Player::kMage:
        return magePortrait.get();
    case Player::kRogue:
        return roguePortrait.get();
    default:
        return nullptr;
    }
}

void GameOverScreen::drawPortrait(int classCode, int x, int y) const {
    if (Player* hero = portrait(classCode)) hero->renderScreen(x, y);
}

void GameOverScreen::drawCursor(const std::string& name, int cursor, float x, float y, int align) const {
    if (cursor == kConfirmed) {
        al_draw_text(textFont, green(), x, y, align, name.c_str());
        return;
    }
    // Spaces keep the letter at its own place within the name.
    char shown[kNameLength + 1] = "   ";
    if (cursor < static_cast<int>(name.size())) shown[cursor] = name[cursor];
    al_draw_text(textFont, green(), x, y, align, shown);
}

void GameOverScreen::drawRow(int row, int width) const {
    const Score& score = table.scores[row];
    const int centre = width / 2;
    const int top = kFirstRowY + kRowHeight * row;
    const float textY = top + kRowTextOffset;
    if (textFont) {
        const ALLEGRO_COLOR colour = row == newRow ? yellow() : white();
        char points[16];
        std::snprintf(points, sizeof points, "%d", score.points);
        al_draw_text(textFont, colour, centre - kNameGap, textY, ALLEGRO_ALIGN_RIGHT, score.player1Name.c_str());
        al_draw_text(textFont, colour, centre + kNameGap, textY, ALLEGRO_ALIGN_LEFT, score.player2Name.c_str());
        al_draw_text(textFont, colour, centre, textY, ALLEGRO_ALIGN_CENTRE, points);
        if (row == newRow) {
            drawCursor(score.player1Name, cursor1, centre - kNameGap, textY, ALLEGRO_ALIGN_RIGHT);
            drawCursor(score.player2Name, cursor2, centre + kNameGap, textY, ALLEGRO_ALIGN_LEFT);
        }
    }
    drawPortrait(score.player1Class, centre + kPortrait1Offset, top);
    drawPortrait(score.player2Class, centre + kPortrait2Offset, top);
}

bool GameOverScreen::pictureChanged(bool, double remainder) const {
    return edited || !titleFont || !textFont || Transition::veilOf(transition, remainder) != shownVeil;
}

void GameOverScreen::render(Engine*, double remainder) {
    edited = false;
    shownVeil = Transition::veilOf(transition, remainder);
    const int width = Engine::kWidth;
    const int centre = width / 2;
    al_clear_to_color(al_map_rgb(0, 0, 0));
    Assets::load(titleFont, Assets::kFontPath, kTitleSize);
    Assets::load(textFont, Assets::kFontPath, kTextSize);
    if (titleFont) al_draw_text(titleFont, white(), centre, kTitleY, ALLEGRO_ALIGN_CENTRE, "GAME OVER");
    if (textFont) al_draw_text(textFont, white(), centre, kHeadingY, ALLEGRO_ALIGN_CENTRE, "High scores");
    for (int row = 0; row < static_cast<int>(table.scores.size()); ++row) drawRow(row, width);
    if (entering) {
        if (textFont)
            al_draw_text(textFont, yellow(), centre, kCongratulationsY, ALLEGRO_ALIGN_CENTRE,
                         "Congratulations, you got a high score!");
    } else {
        if (textFont) {
            char gold[16];
            std::snprintf(gold, sizeof gold, "%d", result.points);
            al_draw_text(textFont, yellow(), centre, kMoreGoldY, ALLEGRO_ALIGN_CENTRE,
                         replayed ? "The replayed game's gold:" : "Get more gold to beat the high score!");
            al_draw_text(textFont, yellow(), centre, kFinalScoreY, ALLEGRO_ALIGN_CENTRE, gold);
        }
        drawPortrait(result.classes[0], centre + kPortrait1Offset, kFinalPortraitY);
        drawPortrait(result.classes[1], centre + kPortrait2Offset, kFinalPortraitY);
    }
    if (transition) transition->render(remainder);
}

}  // namespace Game
