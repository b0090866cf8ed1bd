#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "match/Match.h"
#include "net/NetPlay.h"

namespace {

// Keeps what a machine sends, for a test to hand over as it likes.
struct Outbox : Link {
    std::vector<Message> unreliable;
    std::vector<Message> reliable;
    void send(const Message& message, bool isReliable) override {
        (isReliable ? reliable : unreliable).push_back(message);
    }
};

Message partnerInputs(std::uint32_t first, const std::vector<std::vector<InputEvent>>& steps) {
    Message message;
    message.kind = Message::kInputs;
    message.first = first;
    message.step = first;
    for (const std::vector<InputEvent>& step : steps) {
        message.counts.push_back(static_cast<std::uint8_t>(step.size()));
        message.events.insert(message.events.end(), step.begin(), step.end());
    }
    return message;
}

StepInputs only(int hero, InputEvent event) {
    StepInputs inputs;
    inputs.add(hero, event);
    return inputs;
}

TEST(NetPlay, RunsNoFurtherThanTheWindowPastThePartnersInputs) {
    Match sim(3);
    Outbox out;
    NetPlay<Match>::Settings settings;
    settings.window = 8;
    NetPlay<Match> session(sim, out, settings);
    for (int frame = 0; frame < 30; ++frame) session.advance(1.0 / 60.0);
    EXPECT_EQ(session.step(), 8u);
    EXPECT_TRUE(session.waiting());
    // Still telling the partner where it stands while it waits, every second frame.
    EXPECT_EQ(out.unreliable.size(), 15u);

    session.receive(partnerInputs(0, std::vector<std::vector<InputEvent>>(5)));
    for (int frame = 0; frame < 30; ++frame) session.advance(1.0 / 60.0);
    EXPECT_EQ(session.step(), 13u);
    EXPECT_EQ(session.rollbacks(), 0);
}

TEST(NetPlay, ALocalInputLeavesInTheFrameItIsGivenOtherwiseInputsLeaveEverySecondFrame) {
    Match sim(3);
    Outbox out;
    NetPlay<Match> session(sim, out, NetPlay<Match>::Settings());
    // Frames 0 to 5 give no input, frame 6 one, frame 7 none, frame 8 another.
    std::vector<int> sentAt;
    for (int frame = 0; frame < 10; ++frame) {
        if (frame == 6 || frame == 8) session.addLocal(frame == 6 ? UP_PRESSED : UP_RELEASED);
        const std::size_t before = out.unreliable.size();
        session.advance(1.0 / 60.0);
        if (out.unreliable.size() > before) sentAt.push_back(frame);
    }
    // Frame 0 also sends the hash of the start, which the inputs go along with.
    EXPECT_EQ(sentAt, (std::vector<int>{0, 2, 4, 6, 8}));
    // Each carries every local step the partner has not confirmed, the new input's included.
    const Message& last = out.unreliable.back();
    EXPECT_EQ(last.first, 0u);
    EXPECT_EQ(last.events, (std::vector<InputEvent>{UP_PRESSED, UP_RELEASED}));
}

TEST(NetPlay, APartnersInputForAStepAlreadyRunIsCorrectedFromThatStepWithinTheSameFrame) {
    constexpr std::uint32_t kRun = 6;
    Match sim(3);
    Outbox out;
    NetPlay<Match> session(sim, out, NetPlay<Match>::Settings());
    std::vector<std::pair<std::uint32_t, bool>> ran;
    session.afterStep = [&ran](std::uint32_t step, bool fresh) { ran.emplace_back(step, fresh); };
    for (std::uint32_t frame = 0; frame < kRun; ++frame) session.advance(1.0 / 60.0);
    ran.clear();

    session.receive(partnerInputs(0, {{}, {}, {RIGHT_PRESSED}, {}}));
    session.advance(1.0 / 60.0);
    const std::vector<std::pair<std::uint32_t, bool>> expected = {
        {2, false}, {3, false}, {4, false}, {5, false}, {6, true}};
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(session.rollbacks(), 1);

    Match alone(3);
    for (std::uint32_t s = 0; s <= kRun; ++s) alone.step(session.inputsAt(s));
    EXPECT_EQ(sim.hash(), alone.hash());
    EXPECT_EQ(session.inputsAt(2), only(1, RIGHT_PRESSED));
}

TEST(NetPlay, AHostilePartnerCannotMakeTheHistoryGrowNorRewriteIt) {
    Match sim(3);
    Outbox out;
    NetPlay<Match> session(sim, out, NetPlay<Match>::Settings());
    session.receive(partnerInputs(0, {{ATTACK_PRESSED}}));
    // Steps far ahead, past a gap, again and again, and an old step told differently.
    for (std::uint32_t first = 1; first < 100000; first += Message::kMaxSteps)
        session.receive(partnerInputs(first, std::vector<std::vector<InputEvent>>(Message::kMaxSteps, {UP_PRESSED})));
    session.receive(partnerInputs(0, {{DOWN_PRESSED}}));
    Message far = partnerInputs(Message::kMaxStep - 1, {{LEFT_PRESSED}});
    far.ack = Message::kMaxStep;
    session.receive(far);
    for (int frame = 0; frame < 10; ++frame) session.advance(1.0 / 60.0);
    EXPECT_EQ(session.inputsAt(0), only(1, ATTACK_PRESSED));
    EXPECT_LE(session.step(), 200u);
    EXPECT_FALSE(session.desynced());
}

// Whichever machine a step runs on, and whichever inputs came first, hero 1's inputs
// reach it before hero 2's: the order decides what a swap of heroes redirects.
TEST(NetPlay, EachStepGivesHero1sInputsFirstOnEitherMachine) {
    for (int localHero : {0, 1}) {
        SCOPED_TRACE(localHero);
        Match sim(3);
        Outbox out;
        NetPlay<Match>::Settings settings;
        settings.localHero = localHero;
        settings.inputDelay = 0;
        NetPlay<Match> session(sim, out, settings);
        session.addLocal(ATTACK_PRESSED);
        session.advance(1.0 / 60.0);
        session.receive(partnerInputs(0, {{UP_PRESSED, DOWN_PRESSED}}));
        StepInputs expected;
        if (localHero == 0) {
            expected.add(0, ATTACK_PRESSED);
            expected.add(1, UP_PRESSED);
            expected.add(1, DOWN_PRESSED);
        } else {
            expected.add(0, UP_PRESSED);
            expected.add(0, DOWN_PRESSED);
            expected.add(1, ATTACK_PRESSED);
        }
        EXPECT_EQ(session.inputsAt(0), expected);
    }
}

TEST(NetPlay, AGameCutShortGoesBackToItsLastStepKnownOnBothMachines) {
    Match sim(3);
    Outbox out;
    NetPlay<Match> session(sim, out, NetPlay<Match>::Settings());
    for (int frame = 0; frame < 6; ++frame) session.advance(1.0 / 60.0);
    session.receive(partnerInputs(0, {{}, {LEFT_PRESSED}, {}}));
    session.rewindToConfirmed();
    EXPECT_EQ(session.step(), 3u);
    Match alone(3);
    for (std::uint32_t s = 0; s < 3; ++s) alone.step(session.inputsAt(s));
    EXPECT_EQ(sim.steps, 3);
    EXPECT_EQ(sim.hash(), alone.hash());
}

TEST(NetPlay, TheLastInputsGoOutReliablyWhenTheGameIsOverHere) {
    Match sim(3);
    Outbox out;
    NetPlay<Match> session(sim, out, NetPlay<Match>::Settings());
    for (int frame = 0; frame < 3 * Message::kMaxSteps; ++frame) {
        if (frame % 7 == 0) session.addLocal(ATTACK_PRESSED);
        session.receive(partnerInputs(static_cast<std::uint32_t>(frame), {{}}));
        session.advance(1.0 / 60.0);
    }
    session.flush();
    // Every local step from the first, since the partner acknowledged none.
    std::uint32_t next = 0;
    for (const Message& m : out.reliable) {
        if (m.kind != Message::kInputs) continue;
        EXPECT_EQ(m.first, next);
        next += static_cast<std::uint32_t>(m.counts.size());
    }
    EXPECT_EQ(next, session.step() + 2);
}

// A partner's step numbers from far away neither fill the hashes waiting, so that a
// real difference goes unseen, nor stop the machines' time keeping.
TEST(NetPlay, StepsFarFromThePresentAreNotTakenForHashesOrTime) {
    Match sim(3);
    Outbox out;
    NetPlay<Match> session(sim, out, NetPlay<Match>::Settings());
    for (int k = 1; k <= 64; ++k) {
        Message far;
        far.kind = Message::kHash;
        far.step = Message::kMaxStep - 30u * static_cast<std::uint32_t>(k);
        far.step -= far.step % 30;
        session.receive(far);
    }
    Message future = partnerInputs(0, {});
    future.step = Message::kMaxStep - 1;
    session.receive(future);
    // The partner then plays along honestly for 40 steps, but its game differs at 30.
    for (std::uint32_t s = 0; s < 40; ++s) {
        Message honest = partnerInputs(s, {{}});
        honest.step = s;
        session.receive(honest);
        session.advance(1.0 / 60.0);
    }
    // Time keeping heard the honest steps: this machine is not far ahead of them.
    ASSERT_FALSE(out.unreliable.empty());
    EXPECT_GT(out.unreliable.back().advantage, -Message::kMaxAdvantage);
    EXPECT_LT(out.unreliable.back().advantage, 10);
    Message wrong;
    wrong.kind = Message::kHash;
    wrong.step = 30;
    wrong.hash = 12345;
    session.receive(wrong);
    session.advance(1.0 / 60.0);
    EXPECT_TRUE(session.desynced());
    EXPECT_EQ(session.desyncStep(), 30u);
}

// A partner that says how many steps behind our latest it knows (its ack against its
// step: the line's delay); the frames between our quiet Inputs messages in the last
// third of `frames` frames.
std::vector<int> quietGaps(int partnerBehind, int frames) {
    Match sim(3);
    Outbox out;
    NetPlay<Match> session(sim, out, NetPlay<Match>::Settings());
    std::vector<int> gaps;
    int last = -1;
    for (int frame = 0; frame < frames; ++frame) {
        Message heard = partnerInputs(static_cast<std::uint32_t>(frame), {{}});
        heard.step = session.step();
        heard.ack = heard.step + 2 - static_cast<std::uint32_t>(std::min<int>(partnerBehind, static_cast<int>(heard.step) + 2));
        session.receive(heard);
        const std::size_t before = out.unreliable.size();
        const std::size_t hashes = out.reliable.size();
        session.advance(1.0 / 60.0);
        if (out.unreliable.size() == before) continue;
        // A hash takes inputs with it whenever it goes: the gap before it is not a quiet one.
        if (last >= 0 && frame > 2 * frames / 3 && out.reliable.size() == hashes) gaps.push_back(frame - last);
        last = frame;
    }
    return gaps;
}

// On a short line a quiet message every third frame is enough; on a long one, which
// leaves the partner's window little room, every second.
TEST(NetPlay, QuietInputsLeaveEveryThirdFrameOnlyWhileThePartnerHasRoom) {
    struct Case {
        int partnerBehind;
        int gap;
    };
    for (const Case& c : {Case{0, 3}, Case{5, 3}, Case{6, 2}, Case{9, 2}}) {
        SCOPED_TRACE(c.partnerBehind);
        const std::vector<int> gaps = quietGaps(c.partnerBehind, 120);
        ASSERT_FALSE(gaps.empty());
        for (int gap : gaps) EXPECT_EQ(gap, c.gap);
    }
}

// A hash is a reliable message: alone it would take a datagram of its own.
TEST(NetPlay, EveryHashLeavesInAFrameThatSendsInputs) {
    Match sim(3);
    Outbox out;
    NetPlay<Match> session(sim, out, NetPlay<Match>::Settings());
    int hashes = 0;
    for (int frame = 0; frame < 200; ++frame) {
        Message heard = partnerInputs(static_cast<std::uint32_t>(frame), {{}});
        heard.step = session.step();
        heard.ack = heard.step + 2;
        session.receive(heard);
        const std::size_t inputs = out.unreliable.size();
        const std::size_t reliable = out.reliable.size();
        session.advance(1.0 / 60.0);
        if (out.reliable.size() == reliable) continue;
        ++hashes;
        EXPECT_GT(out.unreliable.size(), inputs) << "frame " << frame;
    }
    EXPECT_GE(hashes, 5);
}

}  // namespace
