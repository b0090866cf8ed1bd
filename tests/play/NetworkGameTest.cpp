// The network game between two machines in one test, on a test clock, over lines
// from a LAN to another continent: one game on both, kept alike in both replays,
// and the game those replays make without any network.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "heroes/Player.h"
#include "match/Match.h"
#include "net/NetSession.h"
#include "replay/Replay.h"
#include "session/LocalSeat.h"
#include "session/NetworkSession.h"
#include "session/PartnerSeat.h"
#include "session/ReplaySession.h"
#include "support/TwoMachines.h"

namespace {

struct Line {
    const char* name;
    double roundTrip;
    double drift;
};

// Every line but the first with a bad line's jitter (20 ms) and loss (5 %).
const Line kLines[] = {
    {"same machine", 0.0, 0.0},   {"60 ms", 0.060, 0.0},  {"100 ms", 0.100, 0.0},
    {"200 ms", 0.200, 0.0},       {"300 ms", 0.300, 0.0}, {"100 ms, joiner's clock 1 % fast", 0.100, 0.01},
};
constexpr int kLineCount = sizeof kLines / sizeof kLines[0];

TwoMachines::Settings settingsFor(const Line& line, std::uint32_t seed) {
    TwoMachines::Settings settings;
    settings.path.delay = line.roundTrip / 2;
    if (line.roundTrip > 0) {
        settings.path.jitter = 0.020;
        settings.path.loss = 0.05;
        settings.path.duplicate = 0.02;
        settings.path.reorder = 0.02;
    }
    settings.drift = line.drift;
    settings.seed = seed;
    return settings;
}

// The match a session plays, to run it on behind the session's back.
Match& arranged(const Session& session) { return const_cast<Match&>(*session.match()); }

// Plays a replay again with no network, as the program plays a recording, as far as it
// goes: false when its end is not the one recorded.
bool replaysAlone(ReplaySession& alone) {
    alone.begin(0.0);
    while (alone.state() == Session::State::kPlaying) alone.update(0.0);
    return alone.faithful();
}

bool replaysAlone(const Replay& replay) {
    ReplaySession alone(replay);
    return replaysAlone(alone);
}

// The state's hash at the start of `step` in a replay played alone, as a mismatch report writes it.
std::string hashAt(const Replay& replay, int step) {
    ReplaySession alone(replay);
    alone.begin(0.0);
    while (alone.match()->steps < step && alone.state() == Session::State::kPlaying) alone.update(0.0);
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(alone.match()->hash()));
    return text;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One hero's inputs in a replay, in order.
std::vector<InputEvent> heroInputs(const Replay& replay, int hero) {
    std::vector<InputEvent> events;
    for (const Replay::Input& input : replay.inputs)
        if (input.hero == hero) events.push_back(input.event);
    return events;
}

// What went wrong with one game between two machines, or "" when nothing did.
std::string fault(TwoMachines& pair) {
    TwoMachines::Machine& host = pair.machine(0);
    TwoMachines::Machine& joiner = pair.machine(1);
    if (host.rollback().desynced() || joiner.rollback().desynced()) return "the games came apart";
    if (!host.kept || !joiner.kept || host.broken() || joiner.broken()) return "not both finished";
    const Replay& replay = host.recorder.replay();
    if (replay.text() != joiner.recorder.replay().text()) return "the two replays differ";
    if (replay.end.how == Replay::kLeft) return "the replay was left";
    // Every input a player gave before the end, in order, is in the replay.
    for (int side = 0; side < 2; ++side) {
        const std::vector<InputEvent> kept = heroInputs(replay, side);
        const std::vector<InputEvent>& given = pair.machine(side).given;
        if (kept.size() > given.size() || !std::equal(kept.begin(), kept.end(), given.begin()))
            return "hero " + std::to_string(side + 1) + "'s inputs are not the ones given";
    }
    ReplaySession alone(replay);
    if (!replaysAlone(alone)) return "the replay alone ends otherwise";
    // The pause after the end takes no input: the machines' matches are where it leads,
    // though they may have run on past its end before both knew it.
    Match& after = arranged(alone);
    while (after.steps < host.match()->steps) after.step(StepInputs());
    if (after.hash() != host.match()->hash()) return "the replay alone comes to another state";
    for (TwoMachines::Machine* m : {&host, &joiner}) {
        for (std::uint32_t s = 0; s < m->fresh.size(); ++s)
            if (m->fresh[s] != s) return "a step ran fresh twice or out of order";
        // Up to 300 ms the partner's inputs come within the window.
        if (m->framesWaiting > m->frames / 100) return "waited too often";
    }
    return "";
}

// A hundred whole games, each with its own seed, turn by turn over every line; each
// line's share is a test of its own so that they run side by side.
class HundredGames : public testing::TestWithParam<int> {};

TEST_P(HundredGames, EndAlikeOnBothMachinesAndAsTheirReplayAloneDoes) {
    constexpr int kGames = 100;
    // A game is 90 s and the pause after its end; heroes may fall sooner.
    constexpr double kLongestGame = 95.0;
    const int lineIndex = GetParam();
    const Line& line = kLines[lineIndex];
    int games = 0;
    long long rollbacks = 0, runAgain = 0, waiting = 0, frames = 0;
    int faults = 0;
    for (int game = lineIndex; game < kGames; game += kLineCount) {
        const std::uint32_t seed = 5000u + static_cast<std::uint32_t>(game);
        TwoMachines pair(settingsFor(line, seed));
        pair.play(kLongestGame);
        pair.finish(10.0);
        const std::string wrong = fault(pair);
        if (!wrong.empty()) {
            ADD_FAILURE() << "game " << game << " (seed " << seed << ", " << line.name << "): " << wrong;
            if (++faults >= 3) return;
        }
        ++games;
        for (int side = 0; side < 2; ++side) {
            const TwoMachines::Machine& m = pair.machine(side);
            rollbacks += m.rollback().rollbacks();
            runAgain += m.rollback().stepsRunAgain();
            waiting += m.framesWaiting;
            frames += m.frames;
        }
    }
    std::printf("%-32s %2d games: per game and machine %5.1f corrections, %6.1f steps run again, "
                "%5.1f of %.0f frames waiting\n",
                line.name, games, rollbacks / (2.0 * games), runAgain / (2.0 * games), waiting / (2.0 * games),
                frames / (2.0 * games));
}

INSTANTIATE_TEST_SUITE_P(EveryLine, HundredGames, testing::Range(0, kLineCount));

TEST(NetworkGame, GamesThatComeApartStopOnBothMachinesNamingTheStepAndKeepTheirReplays) {
    TwoMachines pair(settingsFor(kLines[0], 17));
    // The joiner's game gets a coin from nowhere at step 100; hashes are compared every 30 steps.
    pair.machine(1).afterFreshStep = [](Match& match) {
        if (match.steps == 100) ++match.players[0]->gold;
    };
    char folder[] = "/tmp/network-apart-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string reports[2] = {std::string(folder) + "/host.txt", std::string(folder) + "/joiner.txt"};
    for (int side = 0; side < 2; ++side) {
        pair.machine(side).game->mismatchFile = reports[side];
        pair.machine(side).game->version = "1.4.2";
    }
    pair.play(5.0);
    std::uint32_t found = MemoryNetwork::kNoStep;
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        TwoMachines::Machine& m = pair.machine(side);
        EXPECT_TRUE(m.broken());
        EXPECT_FALSE(m.finished());
        found = std::min(found, pair.net().end(side).apartAt);
        // Nothing runs once the games are apart: the state of the mismatch is kept.
        EXPECT_LT(m.rollback().step(), 120u + 30u);
        ASSERT_TRUE(m.kept);
        EXPECT_EQ(m.recorder.replay().end.how, Replay::kLeft);
        EXPECT_GE(m.recorder.replay().end.step, 100);
    }
    EXPECT_EQ(found, 120u);
    // The host's replay is the honest game; the joiner's does not replay as it was kept.
    EXPECT_TRUE(replaysAlone(pair.machine(0).recorder.replay()));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(replaysAlone(pair.machine(1).recorder.replay()));
    testing::internal::GetCapturedStderr();
    // Each machine names the step, its own hash and the partner's (the honest game's
    // and the meddled one's), the version and the seed, for a bug report.
    const std::string honestHash = hashAt(pair.machine(0).recorder.replay(), 120);
    std::string meddledHash = honestHash;
    const std::string host = fileText(reports[0]);
    const std::size_t at = host.find("hash partner ");
    if (at != std::string::npos) meddledHash = host.substr(at + 13, 16);
    EXPECT_NE(meddledHash, honestHash);
    const std::string common = "version 1.4.2 (protocol " + std::to_string(Message::kProtocol) +
                               "), both machines\nseed 17\n";
    EXPECT_EQ(host, "The two games of a network game came apart.\nstep 120\nhash here " + honestHash +
                        "\nhash partner " + meddledHash + "\n" + common + "this machine hero 1 (host)\n");
    EXPECT_EQ(fileText(reports[1]), "The two games of a network game came apart.\nstep 120\nhash here " +
                                        meddledHash + "\nhash partner " + honestHash + "\n" + common +
                                        "this machine hero 2 (joiner)\n");
    for (const std::string& report : reports) unlink(report.c_str());
    rmdir(folder);
}

// Either player pauses both machines; the steps stand still on both until the same
// player goes on, and the game both keep is the one they would have played unpaused.
TEST(NetworkGame, APauseHoldsBothMachinesAndAddsNothingToTheGame) {
    for (const Line& line : {kLines[0], kLines[3]}) {
        SCOPED_TRACE(line.name);
        TwoMachines pair(settingsFor(line, 31));
        pair.play(3.0);
        NetworkSession& joiner = *pair.machine(1).game;
        NetworkSession& host = *pair.machine(0).game;
        ASSERT_TRUE(joiner.pause(true));
        pair.play(1.0);
        EXPECT_EQ(joiner.paused(), Session::Pause::kHere);
        EXPECT_EQ(host.paused(), Session::Pause::kPartner);
        EXPECT_FALSE(host.pause(false)) << "only the one who paused goes on";
        const int steps[2] = {host.match()->steps, joiner.match()->steps};
        pair.play(20.0);
        EXPECT_EQ(host.match()->steps, steps[0]);
        EXPECT_EQ(joiner.match()->steps, steps[1]);
        EXPECT_NE(host.state(), Session::State::kBroken) << "a long pause is no lost line";
        ASSERT_TRUE(joiner.pause(false));
        pair.play(1.0);
        EXPECT_EQ(host.paused(), Session::Pause::kNone);
        EXPECT_GT(host.match()->steps, steps[0]);
        ASSERT_TRUE(pair.finish(200.0));
        EXPECT_FALSE(pair.machine(0).rollback().desynced() || pair.machine(1).rollback().desynced());
        const Replay& kept = pair.machine(0).recorder.replay();
        EXPECT_EQ(kept.text(), pair.machine(1).recorder.replay().text());
        EXPECT_NE(kept.end.how, Replay::kLeft);
        EXPECT_TRUE(replaysAlone(kept));
    }
}

// Three pauses a game and a minute in all per player: then the key does nothing and
// says why, and a pause runs out by itself on both machines.
TEST(NetworkGame, EachPlayerPausesAtMostThreeTimesAndAMinuteAGame) {
    TwoMachines pair(settingsFor(kLines[0], 37));
    pair.play(1.0);
    NetworkSession& host = *pair.machine(0).game;
    NetworkSession& joiner = *pair.machine(1).game;
    // The first pause runs out after its minute, on both machines.
    ASSERT_TRUE(host.pause(true));
    pair.play(61.0);
    EXPECT_EQ(host.paused(), Session::Pause::kNone);
    EXPECT_EQ(joiner.paused(), Session::Pause::kNone);
    EXPECT_NE(host.pauseRefused().find("used up"), std::string::npos) << host.pauseRefused();
    EXPECT_FALSE(host.pause(true));
    EXPECT_NE(host.pauseRefused().find("no pause time left"), std::string::npos) << host.pauseRefused();
    EXPECT_EQ(joiner.paused(), Session::Pause::kNone);
    // The joiner's own three, short.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(joiner.pause(true)) << i;
        pair.play(0.5);
        EXPECT_EQ(host.paused(), Session::Pause::kPartner);
        ASSERT_TRUE(joiner.pause(false));
        pair.play(0.5);
    }
    EXPECT_FALSE(joiner.pause(true));
    EXPECT_NE(joiner.pauseRefused().find("no pauses left"), std::string::npos) << joiner.pauseRefused();
    pair.play(0.5);
    EXPECT_EQ(host.paused(), Session::Pause::kNone);
}

TEST(NetworkGame, APartnerLeavingEndsTheGameAsLeftOnBothAtStepsBothKnew) {
    for (const Line& line : {kLines[0], kLines[3]}) {
        SCOPED_TRACE(line.name);
        TwoMachines pair(settingsFor(line, 23));
        pair.play(5.0);
        pair.machine(1).game->leave();
        pair.play(1.0);
        // The one who left has left; the partner's game cannot go on.
        EXPECT_EQ(pair.machine(1).game->state(), Session::State::kLeft);
        EXPECT_TRUE(pair.machine(0).broken());
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(side);
            const Replay& replay = pair.machine(side).recorder.replay();
            EXPECT_EQ(replay.seed, 23u) << "kept";
            EXPECT_EQ(replay.end.how, Replay::kLeft);
            // Kept as far as both machines' inputs were known: a game that replays alone.
            EXPECT_GT(replay.end.step, 60 * 4);
            EXPECT_TRUE(replaysAlone(replay));
        }
        EXPECT_TRUE(pair.net().end(1).left);
    }
}

// However a game is cut short, both machines keep the same game, byte for byte: the
// one that leaves first sends what the partner lacks and the step it keeps.
TEST(NetworkGame, BothMachinesKeepTheSameGameHoweverItIsCutShort) {
    enum Ending { kHostLeaves, kJoinerLeaves, kPartnerSendsNothing };
    const char* const names[] = {"the host leaves", "the joiner leaves", "the joiner's machine sends nothing"};
    for (const Line& line : {kLines[0], kLines[3], kLines[4]}) {
        for (Ending ending : {kHostLeaves, kJoinerLeaves, kPartnerSendsNothing}) {
            SCOPED_TRACE(std::string(line.name) + ", " + names[ending]);
            TwoMachines pair(settingsFor(line, 41));
            pair.play(5.0);
            if (ending == kPartnerSendsNothing) {
                pair.machine(1).frozen = true;
                pair.play(12.0);
                EXPECT_TRUE(pair.machine(0).broken());
                EXPECT_EQ(pair.machine(0).game->state(), Session::State::kBroken);
                pair.machine(1).frozen = false;
            } else {
                pair.machine(ending == kHostLeaves ? 0 : 1).game->leave();
            }
            pair.play(2.0);
            for (int side = 0; side < 2; ++side) {
                const Session::State state = pair.machine(side).game->state();
                ASSERT_TRUE(state == Session::State::kLeft || state == Session::State::kBroken) << side;
            }
            const Replay& host = pair.machine(0).recorder.replay();
            const Replay& joiner = pair.machine(1).recorder.replay();
            EXPECT_EQ(host.end.how, Replay::kLeft);
            EXPECT_GT(host.end.step, 60 * 4);
            EXPECT_EQ(host.text(), joiner.text());
            EXPECT_TRUE(replaysAlone(host));
        }
    }
}

// Over ENet, the inputs a frame sends leave within that frame: the partner hears them
// without the sender's connection being serviced again, a frame sooner than with the next.
TEST(NetworkGame, AFramesInputsLeaveWithinTheFrame) {
    NetSession host, joiner;
    NetSession::Settings hosting;
    hosting.address = "127.0.0.1";
    hosting.port = 0;
    hosting.version = "1";
    std::string why;
    ASSERT_TRUE(host.open(hosting, why)) << why;
    NetSession::Settings joining = hosting;
    joining.role = NetSession::Role::kJoin;
    joining.code = host.joinCode();
    joining.port = host.port();
    joining.localAddress = "127.0.0.1";
    ASSERT_TRUE(joiner.open(joining, why)) << why;
    const auto patient = [](const std::function<bool()>& done, const std::function<void()>& pump) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) pump();
        return done();
    };
    ASSERT_TRUE(patient(
        [&] { return host.state() == NetSession::State::kStarted && joiner.state() == NetSession::State::kStarted; },
        [&] {
            for (NetSession* side : {&host, &joiner}) {
                side->service();
                side->setReady(true);
            }
        }));
    LocalSeat here;
    PartnerSeat there;
    NetworkSession game(host, 2, here, there);
    game.begin(0.0);
    joiner.gameMessages().clear();
    game.update(TwoMachines::kFrame);
    EXPECT_TRUE(patient([&] { return !joiner.gameMessages().empty(); }, [&] { joiner.service(); }));
}

}  // namespace
