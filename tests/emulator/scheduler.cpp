#include "emulator/scheduler.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace Tests {
namespace {

using namespace Emulator;
using Event = Scheduler::Event;

Scheduler outer, inner;
std::string trace;

// A unit that writes its letter to the trace at each step.
template <Scheduler& scheduler>
struct Toy : ScheduledThread<scheduler> {
  void power(char letter, double frequency, std::function<void()> body) {
    main = [=] { trace += letter, body(); };
    this->create(Enter, frequency);
  }

  static void Enter() {
    Toy* self = nullptr;
    for (Thread* thread : scheduler.threads()) {
      if (thread->active()) self = static_cast<Toy*>(thread);
    }
    while (true) {
      scheduler.synchronize();
      self->main();
    }
  }

  std::function<void()> main;
};

// A processor at 1024 Hz, a picture chip at 512 Hz that ends a frame every third step, and a 1 Hz clock.
struct Scheduling : testing::Test {
  Scheduling() { power(); }

  void power() {
    trace.clear();
    lines = 0;
    outer.reset();
    cpu.power('c', 1024, [this] {
      do {
        cpu.step(1);
        cpu.synchronize(ppu);
        cpu.synchronize(rtc);
      } while (stopped && !outer.safePointWanted());
    });
    ppu.power('p', 512, [this] {
      ppu.step(1);
      if (++lines % 3 == 0) outer.exit(Event::Frame);
      ppu.synchronize(cpu);
    });
    rtc.power('r', 1, [this] {
      rtc.step(1);
      rtc.synchronize(cpu);
    });
    outer.setPrimary(cpu);
  }

  // The clock and the picture chip end each step by handing the turn to the processor, the picture chip's
  // frames ending at its safe point.
  void endStepsByHandingOver() {
    rtc.main = [this] { trace += 'r', rtc.step(1), rtc.endStep(cpu); };
    ppu.main = [this] {
      trace += 'p';
      ppu.step(1);
      if (++lines % 3 == 0) outer.exitAtSafePoint(Event::Frame);
      ppu.endStep(cpu);
    };
  }

  std::string run(uint frames) {
    trace.clear();
    while (frames--) EXPECT_EQ(outer.enter(), Event::Frame);
    return trace;
  }

  std::string save() {
    for (Thread* thread : outer.threads()) outer.synchronize(*thread);
    serializer s(3 * 48 + 4);
    s(cpu, ppu, rtc, lines);
    EXPECT_EQ(s.size(), s.capacity());
    return {reinterpret_cast<const char*>(s.data()), s.size()};
  }

  void load(const std::string& state) {
    power();
    serializer s(reinterpret_cast<const uint8*>(state.data()), state.size());
    s(cpu, ppu, rtc, lines);
  }

  Toy<outer> cpu, ppu, rtc;
  uint32 lines = 0;
  bool stopped = false;
};

TEST_F(Scheduling, FrequenciesRoundAndARateChangeKeepsTheClock) {
  cpu.step(3);
  cpu.setFrequency(2.5);
  EXPECT_TRUE(cpu.frequency() == 3 && cpu.scalar() == ((uint128(1) << 127) - 1) / 3);
  EXPECT_TRUE(cpu.clock() == 3 * ((uint128(1) << 117) - 1));
  cpu.setFrequency(1.4);
  EXPECT_TRUE(cpu.frequency() == 1);
}

TEST_F(Scheduling, ThreadsAreListedOnceAndStartAtTheirPosition) {
  outer.append(rtc);
  EXPECT_TRUE(cpu.clock() == 0 && ppu.clock() == 1 && rtc.clock() == 2);
  EXPECT_TRUE(outer.remove(cpu));
  EXPECT_FALSE(outer.remove(cpu));
  EXPECT_EQ(std::vector(outer.threads().begin(), outer.threads().end()), (std::vector<Thread*>{&ppu, &rtc}));
}

TEST_F(Scheduling, TheThreadThatIsBehindRunsAndAnExitNormalisesTheClocks) {
  EXPECT_EQ(run(1), "cprccpccp");
  EXPECT_TRUE(cpu.clock() == 0);
  EXPECT_TRUE(ppu.clock() == 1 + 3 * ppu.scalar() - 5 * cpu.scalar());
  EXPECT_EQ(run(1), "ccpccpccp");
}

TEST_F(Scheduling, EqualClocksSwitch) {
  cpu.main = [this] { cpu.synchronize(ppu), outer.exit(Event::Step); };
  ppu.power('p', 512, [] { outer.exit(Event::Frame); });
  EXPECT_EQ(run(1), "p");
}

TEST_F(Scheduling, SavingNeverStepsAParkedThread) {
  auto expectSaveIdle = [this] {
    trace.clear();
    std::string state = save();
    EXPECT_EQ(trace, "");
    return state;
  };
  expectSaveIdle();
  run(2);
  std::string state = save();
  EXPECT_EQ(expectSaveIdle(), state);
  load(state);
  EXPECT_EQ(expectSaveIdle(), state);
}

TEST_F(Scheduling, AClockKeepsTimeThroughASaveAndLoadEveryFrame) {
  std::string all;
  // 512 frames are three seconds.
  for (uint frame = 0; frame < 500; frame++) {
    run(1);
    std::string state = save();
    all += trace;
    if (frame % 2) load(state);
  }
  EXPECT_EQ(std::ranges::count(all, 'r'), 3);
}

TEST_F(Scheduling, RunningOnFromASaveEqualsRunningFromItsRestore) {
  run(5);
  std::string state = save();
  std::string expectedTrace = run(400);
  std::string expectedState = save();
  load(state);
  EXPECT_EQ(run(400), expectedTrace);
  EXPECT_EQ(save(), expectedState);
}

TEST_F(Scheduling, AStoppedProcessorCanBeSaved) {
  stopped = true;
  EXPECT_EQ(run(2), "cprppppp");
  save();
  EXPECT_EQ(run(1), "cppp");
}

TEST_F(Scheduling, NoLoadedRateOrClockStopsTime) {
  run(1);
  const std::string good = save();
  for (uint field = 0; field < 9; field++) {
    for (uint128 value : {uint128(0), uint128(1), Thread::Second / 4, Thread::Second, ~uint128(0)}) {
      std::string state = good;
      std::memcpy(&state[16 * field], &value, 16);
      load(state);
      EXPECT_LT(run(10).size(), 600u) << field;
    }
  }
}

TEST_F(Scheduling, ChangedRatesAndLongLeadsRestoreExactly) {
  cpu.setFrequency(2048);
  ppu.setFrequency(512 * 5 / 9);
  ppu.step(10);
  rtc.step(1);
  rtc.step(1);
  rtc.step(1);
  std::string state = save();
  load(state);
  EXPECT_EQ(save(), state);

  cpu.step(3000);
  uint128 clock = cpu.clock();
  state = save();
  power();
  serializer s(reinterpret_cast<const uint8*>(state.data()), state.size());
  cpu.serialize(s, Thread::Lead::Unbounded);
  EXPECT_TRUE(cpu.clock() == clock);
}

// A unit whose step ends by handing the turn over waits as good as at its safe point: the threads meet
// without the processor having to catch up with a clock a second ahead.
TEST_F(Scheduling, AUnitThatOnlyWaitsAtTheEndOfItsStepHasMet) {
  endStepsByHandingOver();
  run(2);
  trace.clear();
  EXPECT_EQ(outer.synchronizeAll(), Event::Synchronized);
  EXPECT_TRUE(outer.met());
  EXPECT_LT(trace.size(), 4u) << trace;
}

// A processor busy for longer than a frame, with no safe point on the way, has not met when the next frame
// ends: the meeting ends there with that frame, and the next one goes on from where each thread is.
TEST_F(Scheduling, AFrameThatEndsWhileTheThreadsMeetIsReported) {
  uint busy = 0;
  endStepsByHandingOver();
  cpu.main = [&] {
    trace += 'c';
    do {
      cpu.step(1);
      cpu.synchronize(ppu);
    } while (busy && --busy);
  };
  run(1);
  EXPECT_EQ(outer.synchronizeAll(), Event::Synchronized);
  run(1);
  busy = 10;
  EXPECT_EQ(outer.synchronizeAll(), Event::Frame);
  EXPECT_FALSE(outer.met());
  EXPECT_EQ(outer.synchronizeAll(), Event::Synchronized);
  EXPECT_TRUE(outer.met());
}

TEST_F(Scheduling, AMachineRunsInsideAThreadOfAnother) {
  Toy<outer> bridge;
  Toy<inner> guest, guestSound;
  inner.reset();
  guest.power('G', 512, [&] {
    guest.step(1);
    guest.synchronize(guestSound);
    inner.exit(Event::Step);
  });
  guestSound.power('S', 256, [&] { guestSound.step(1), guestSound.synchronize(guest); });
  inner.setPrimary(guest);
  bridge.power('b', 512, [&] {
    EXPECT_EQ(inner.enter(), Event::Step);
    bridge.step(1);
    bridge.synchronize(cpu);
    if (!outer.synchronizing()) return;
    inner.synchronize(guest);
    inner.synchronize(guestSound);
  });
  cpu.main = [&] { cpu.step(2), cpu.synchronize(bridge), cpu.synchronize(ppu); };

  EXPECT_EQ(run(1), "bGSpbGpbGSp");
  save();
  EXPECT_EQ(run(1), "bGpbGSpbGp");
}

}  // namespace
}  // namespace Tests
