// The keyboard buffer, timed waits and the random generator on the headless host.
#include "platform/console.h"
#include "platform/console_internal.h"
#include "platform/host.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorel {
namespace {

// Scripts key presses on the headless host, then checks what the console calls return, how far the
// virtual clock moves and which tones are recorded. SetUp opens the host before each test, and a
// test that needs other options opens it again in its own body. Calls that may leave without
// returning run inside testing::run, which turns that into an outcome to check. Keys are scripted
// and delays given in milliseconds, while now_us and the tone times are in microseconds.
class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::open_graphics(); }
};

TEST_F(ConsoleTest, KeysArriveInOrderAndTwoPartKeysGiveTwoValues) {
    // All three presses fall due at time 0, so only the order of scripting decides the order of
    // reading.
    headless::key_at(0, 'a');
    headless::extended_key_at(0, 72); // Up
    headless::key_at(0, 13);
    EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(getch(), 'a');
    // A two-part key reads as 0 first and its code, here 72, on the next getch.
    EXPECT_EQ(getch(), 0);
    EXPECT_NE(kbhit(), 0) << "the second value of a two-part key is still waiting";
    EXPECT_EQ(getch(), 72);
    EXPECT_EQ(getch(), 13);
    EXPECT_EQ(kbhit(), 0);
}

TEST_F(ConsoleTest, KbhitConsumesNothing) {
    headless::key_at(0, 'x');
    for (int i = 0; i < 5; i++)
        EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(getch(), 'x');
}

TEST_F(ConsoleTest, BufferHoldsFifteenKeystrokesAndLosesTheRestWithABeep) {
    for (int i = 0; i < 20; i++)
        headless::key_at(0, 'a' + i);
    headless::extended_key_at(0, 59); // a full buffer loses a two-part key whole
    std::int64_t before = headless::now_us();
    EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(headless::now_us(), before) << "a lost key costs the program no time";
    // Of the twenty plain keys fifteen fit and 5 are lost; the two-part key counts as one more,
    // not two, which makes 6.
    EXPECT_EQ(headless::dropped_keys(), 6);
    // Each lost keystroke beeps once, briefly.
    ASSERT_EQ(headless::tones().size(), 6U);
    for (const auto& tone : headless::tones()) {
        EXPECT_EQ(tone.hertz, LOST_KEY_BEEP_HZ);
        EXPECT_EQ(tone.start_us, before);
        EXPECT_EQ(tone.length_us, LOST_KEY_BEEP_MS * 1000);
    }
    // The oldest keys are the ones kept, so 'a' to 'o' come out and 'p' to 't' are gone.
    for (int i = 0; i < KEY_BUFFER_SIZE; i++)
        EXPECT_EQ(getch(), 'a' + i);
    EXPECT_EQ(kbhit(), 0);
    // Room again once read.
    EXPECT_TRUE(console_queue_key('z', 0));
    EXPECT_EQ(getch(), 'z');
}

TEST_F(ConsoleTest, GetchWaitsOnTheVirtualClockForAScriptedKey) {
    headless::key_at(2500, 'k');
    // The buffer is empty at time 0, so getch moves the clock on to the key's 2500 ms.
    EXPECT_EQ(getch(), 'k');
    EXPECT_EQ(headless::now_ms(), 2500);
}

TEST_F(ConsoleTest, GetchWithNothingLeftToComeEndsTheRun) {
    auto outcome = testing::run([] { return getch(); });
    EXPECT_EQ(outcome.kind, testing::RunOutcome::Ended);
    EXPECT_EQ(outcome.where, "waiting in getch");
}

TEST_F(ConsoleTest, DelaySleepsExactlyOnTheVirtualClock) {
    std::int64_t start = headless::now_us();
    delay(5);
    EXPECT_EQ(headless::now_us() - start, 5000);
    delay(100);
    EXPECT_EQ(headless::now_us() - start, 105000);
    delay(0);
    EXPECT_EQ(headless::now_us() - start, 105000);
}

TEST_F(ConsoleTest, EmptyPollsArePacedButPollsAfterADelayAreNot) {
    headless::key_at(60000, 'q'); // keeps the run alive
    std::int64_t start = headless::now_us();
    for (int i = 0; i < 250; i++)
        kbhit();
    // 250 polls have 249 gaps between them, and only the gaps cost time.
    EXPECT_EQ(headless::now_us() - start, 249 * EMPTY_POLL_INTERVAL_US)
        << "the first poll does not wait";

    // A loop that already waits 5 ms between polls is not slowed further.
    start = headless::now_us();
    for (int i = 0; i < 100; i++) {
        delay(5);
        kbhit();
    }
    // The delays alone make up 100 * 5000 us. Pacing therefore has to count the time already
    // passed since the last poll; a fixed wait in each empty poll would push the total higher.
    EXPECT_EQ(headless::now_us() - start, 100 * 5000);
}

TEST_F(ConsoleTest, WaitingPollsEndTheRunOnceTheScriptIsLongDone) {
    headless::Options options;
    // No key is scripted, so the loop below can stop only by the run being ended inside kbhit. The
    // time bound leaves 100 ms beyond this limit.
    options.idle_limit_ms = 1000;
    headless::open_graphics(options);
    auto outcome = testing::run([] {
        while (kbhit() == 0) {
        }
        return 0;
    });
    EXPECT_EQ(outcome.kind, testing::RunOutcome::Ended);
    EXPECT_EQ(outcome.where, "waiting in a key poll");
    EXPECT_LE(outcome.time_us, 1100000);
}

// The moments a frames tool looks at: a wait for a key begins at its first
// empty poll, once, and a flush's polls are never a wait.
std::string moments;
// One letter a moment; a run of polls in one wait is one "s".
void record_moment(int moment) {
    // Repeats are folded so that the expected text doesn't depend on how many polls fit into a
    // wait.
    if (moment == MOMENT_STILL_WAITING && !moments.empty() && moments.back() == 's')
        return;
    moments += moment == MOMENT_KEY_WAIT ? "W" : moment == MOMENT_STILL_WAITING ? "s" : "F";
}

TEST_F(ConsoleTest, AWaitForAKeyBeginsAtItsFirstEmptyPollOutsideAFlush) {
    // The string lives outside the test, so it is emptied before the observer starts adding to it.
    moments.clear();
    console_moment_observer = record_moment;
    headless::key_at(0, 'a');
    headless::key_at(100, 'b');
    headless::extended_key_at(200, 59);
    auto flush = [] {
        console_flush_begins();
        while (kbhit() != 0)
            getch();
        console_flush_ends();
    };
    flush(); // takes 'a'
    moments += "|";
    while (kbhit() == 0) {
    }
    getch(); // 'b'
    moments += "|";
    EXPECT_EQ(getch(), 0); // waits for the two-part key
    EXPECT_EQ(getch(), 59) << "its second value is already there";
    moments += "|";
    flush();
    moments += "|";
    headless::key_at(300, 'c');
    getch();
    // The observer is taken off before the check, or later tests would go on recording into
    // moments.
    console_moment_observer = nullptr;
    // The first flush takes 'a' and gives F. The poll loop gives W at its first empty poll and s
    // for the rest until 'b' at 100 ms. One W covers both values of the two-part key, the second
    // flush finds nothing yet adds no W, and the last getch waits for 'c'.
    EXPECT_EQ(moments, "F|Ws|W|F|W");
}

TEST_F(ConsoleTest, RandStaysInFifteenBitsAndRepeatsForASeed) {
    srand(1234);
    int first[8];
    int low = 32767, high = 0;
    for (int i = 0; i < 100000; i++) {
        int r = rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RAND_LIMIT);
        if (i < 8)
            first[i] = r;
        low = r < low ? r : low;
        high = r > high ? r : high;
    }
    // 100000 draws over 32768 values average about three for each value, so a full-range generator
    // should reach both the lowest ten and the highest ten.
    EXPECT_LT(low, 10);
    EXPECT_GT(high, 32757);
    srand(1234);
    for (int v : first)
        EXPECT_EQ(rand(), v);
}

TEST_F(ConsoleTest, TonesAreRecordedWithTheirLength) {
    sound(1000);
    delay(5);
    nosound();
    ASSERT_EQ(headless::tones().size(), 1U);
    EXPECT_EQ(headless::tones()[0].hertz, 1000U);
    EXPECT_EQ(headless::tones()[0].length_us, 5000);
}

TEST_F(ConsoleTest, WithoutAudioTonesAreSkippedSilently) {
    headless::Options options;
    options.audio = false;
    headless::open_graphics(options);
    sound(1000);
    delay(5);
    nosound();
    EXPECT_TRUE(headless::tones().empty());
    // The delay still takes its 5 ms, so timing is the same with and without sound.
    EXPECT_EQ(headless::now_ms(), 5);
}

TEST_F(ConsoleTest, TimeFollowsTheVirtualClock) {
    std::time_t start = time(nullptr);
    delay(3000);
    EXPECT_EQ(time(nullptr) - start, 3);
}

TEST_F(ConsoleTest, ExitUnwindsWithItsStatus) {
    // The lambda states its return type because exit leaves it without a value to deduce one from.
    auto outcome = testing::run([]() -> int { exit(3); });
    EXPECT_EQ(outcome.kind, testing::RunOutcome::Exited);
    EXPECT_EQ(outcome.status, 3);
}

} // namespace
} // namespace vantorel
