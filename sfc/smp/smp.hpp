// S-SMP, the sound processor: an SPC700 with three timers, a boot ROM and four ports to the S-CPU.
// It runs out of the S-DSP's RAM, and lets the S-DSP catch up before any access that either could notice. It
// meets the S-CPU only at the ports, and may otherwise run up to a millisecond ahead of it.
#pragma once

#include <array>

#include "kesl/markup.hpp"
#include "processor/spc700/spc700.hpp"
#include "sfc/sfc.hpp"
#include "sfc/smp/timer.hpp"

namespace SuperFamicom {

struct SMP final : Processor::SPC700, Thread {
  bool load(Markup::Node node);
  void power(bool reset);
  void serialize(serializer& s);

  // The S-CPU's side of the ports, at 2140-2143. It synchronises with us first.
  uint8 portRead(uint2 port) const { return portOut[port]; }
  void portWrite(uint2 port, uint8 data) { portIn[port] = data; }

  // Brings our clock up to date, and the S-DSP up to our clock. Only from our own thread.
  void synchronizeDSP();

  // One instruction, or many rounds of a loop that polls at once; what the thread runs between safe points.
  void main();

  void idle(uint16 address) override;
  uint8 read(uint16 address) override;
  void write(uint16 address, uint8 data) override;
  bool synchronizing() override;
  uint8 readDisassembler(uint16 address) override;

private:
  struct IO {
    // TEST
    uint1 timersHalt = 0;
    uint1 ramWriteEnable = 1;
    uint1 ramDisconnect = 0;
    uint1 timersRun = 1;
    uint2 ramWaitSelect = 0;
    uint2 ioWaitSelect = 0;

    bool iplEnable = true;  // CONTROL
    uint8 dspIndex = 0;     // DSPADDR
  };

  // What a bus cycle costs at a wait setting of TEST: the clocks that pass, and those that the timers see.
  struct Wait {
    uint8 clocks = 2;
    uint8 ticks = 2;
  };

  // A bus cycle only counts. The thread's clock and the timers follow when someone looks at them.
  struct Timing {
    int32 budget = 0;         // clocks that may pass before we could be too far ahead of the S-CPU
    int32 settledBudget = 0;  // what it was when the thread's clock was last right
    uint64 timerTicks = 0;
  };

  static void Enter();

  // timing.cpp
  void wait(Wait cost);
  void selectWaits();
  void settleClock();
  void giveUpLead();
  void synchronizeCPU();
  void limitLead();
  void stepTimers();
  bool timersRunning() const { return io.timersRun && !io.timersHalt; }

  // polling.cpp
  void skipPolls();
  uint64 roundsUntilCount(auto& timer, uint64 ticksToRead, uint64 ticksPerRound);

  // bus.cpp
  static constexpr bool isRegister(uint16 address) { return (address & 0xfff0) == 0x00f0; }
  bool isBootROM(uint16 address) const { return address >= 0xffc0 && io.iplEnable; }
  Wait waitSelect(uint16 address) const;
  void idleOnRegister(uint16 address);
  uint8 busRead(uint16 address);
  void busWrite(uint16 address, uint8 data);

  // io.cpp
  uint8 readIO(uint16 address);
  void writeIO(uint16 address, uint8 data);
  uint8 readTimer(auto& timer);
  void writeTest(uint8 data);
  void writeControl(uint8 data);

  std::array<uint8, 64> ipl{};
  std::array<uint32, 2> spare{};  // only holds its place in save states
  IO io;
  Timing timing;
  Wait ramWait, ioWait;  // those that TEST selects, looked up when it is written rather than in every cycle
  std::array<uint8, 4> portIn{};
  std::array<uint8, 4> portOut{};
  std::array<uint8, 2> auxiliary{};

  SMPTimer<128> timer0;  // 8 kHz
  SMPTimer<128> timer1;  // 8 kHz
  SMPTimer<16> timer2;   // 64 kHz
};

extern SMP smp;

}  // namespace SuperFamicom
