// The sync test: every step, the state of N steps before is put back and those steps
// run again. The rules must come back to the very same digests; a game that does not
// is stopped at the first step that differs, with both digests.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "match/Match.h"
#include "replay/Replay.h"
#include "session/RecordingSeat.h"
#include "session/SyncTestSession.h"

namespace {

Replay recorded(const std::string& path) {
    Replay replay;
    std::string why;
    EXPECT_TRUE(Replay::load(path, replay, why)) << why;
    return replay;
}

struct Run {
    const char* file;
    int depth;
};

class SyncTestOfRecordedGames : public testing::TestWithParam<Run> {};

// Every kept game and demo, at the depths a rollback reaches and beyond.
TEST_P(SyncTestOfRecordedGames, RunAgainComeToTheSameDigestsEveryStepAndEndAsRecorded) {
    const Replay replay = recorded(GetParam().file);
    RecordingSeat seat(replay);
    SyncTestSession session(seat, seat, [&replay] { return replay.seed; }, GetParam().depth, &replay);
    session.begin(0.0);
    testing::internal::CaptureStderr();
    while (session.state() == Session::State::kPlaying) session.update(0.0);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "");
    EXPECT_NE(session.state(), Session::State::kBroken) << session.problem();
    // The end was compared with the recorded one on the way (no line above).
    EXPECT_EQ(session.state(), replay.end.how == Replay::kLeft ? Session::State::kLeft : Session::State::kFinished);
    // Every step but the first few is run again depth times.
    EXPECT_GE(session.stepsChecked(), static_cast<long long>(replay.end.step - GetParam().depth) * GetParam().depth);
}

INSTANTIATE_TEST_SUITE_P(KeptGames, SyncTestOfRecordedGames,
                         testing::Values(Run{"tests/play/fixtures/game1.replay", 1},
                                         Run{"tests/play/fixtures/game2.replay", 7},
                                         Run{"tests/play/fixtures/game3.replay", 12},
                                         Run{"tests/play/fixtures/game4.replay", 7},
                                         Run{"tests/play/fixtures/game5.replay", 1},
                                         Run{"tests/play/fixtures/game6.replay", 12},
                                         Run{"resources/demos/demo1.replay", 7},
                                         Run{"resources/demos/demo2.replay", 12},
                                         Run{"resources/demos/demo3.replay", 1}),
                         [](const testing::TestParamInfo<Run>& info) {
                             std::string name = info.param.file;
                             name = name.substr(name.rfind('/') + 1);
                             name = name.substr(0, name.find('.'));
                             return name + "Depth" + std::to_string(info.param.depth);
                         });

// A fault of the kind a sync test is for: something outside the rules' inputs changes
// the state (here a test reaching in after each first run), so running the same steps
// again gives another state.
TEST(SyncTest, StopsAtTheFirstStepThatRanAgainDifferentlyNamingBothDigestsInOneLineAndAFile) {
    const Replay replay = recorded("tests/play/fixtures/game2.replay");
    RecordingSeat seat(replay);
    SyncTestSession session(seat, seat, [&replay] { return replay.seed; }, 4, &replay);
    const std::string file = testing::TempDir() + "sync-mismatch.txt";
    std::remove(file.c_str());
    session.mismatchFile = file;
    session.version = "9.9.9";
    session.freshStep = [](const Match& match) {
        if (match.steps == 50) const_cast<Match&>(match).timeLeft -= 1.0;
    };
    session.begin(0.0);
    testing::internal::CaptureStderr();
    while (session.state() == Session::State::kPlaying) session.update(0.0);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(session.state(), Session::State::kBroken);
    EXPECT_EQ(session.match()->steps, 50);
    // The state after step 49 came out another way when run again.
    EXPECT_NE(session.problem().find("after step 50 ran again to digest "), std::string::npos) << session.problem();
    EXPECT_EQ(errors, session.problem() + "\n");
    std::ifstream in(file);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), session.problem() + "\nseed " + std::to_string(replay.seed) + "\nversion 9.9.9\n");
}

}  // namespace
