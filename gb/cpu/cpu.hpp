// The Game Boy's processor and what sits next to it: divider and timer, serial clock, interrupt flags, joypad
// lines, work and high RAM, and the Game Boy Color's speed switch and video DMA.
// A machine cycle is four clocks, and its bus access sees the machine as it is after the fourth.
#pragma once

#include "gb/memory/memory.hpp"
#include "processor/lr35902/lr35902.hpp"

namespace GameBoy {

struct CPU final : Processor::LR35902, Thread, MMIO {
  // In order of priority, and by their bits in IF and IE.
  enum class Interrupt : uint { Vblank, Stat, Timer, Serial, Joypad };

  static void Enter();
  void main();
  void power();
  void serialize(serializer& s);
  void serializeAppendix(serializer& s);

  void raise(Interrupt interrupt);
  void hblank();

  void idle() override;
  uint8 read(uint16 address) override;
  void write(uint16 address, uint8 data) override;
  void idleIncrement(uint16 address) override;
  uint8 readIncrement(uint16 address) override;
  bool interruptPending() override { return status.interruptRequest & status.interruptEnable; }
  bool stop() override;
  uint8 readDebugger(uint16 address) override { return bus.read(address); }

  uint8 readIO(uint16 address) override;
  void writeIO(uint16 address, uint8 data) override;

  struct Status {
    uint22 clock;  // wraps once a second, for the cartridge's clock

    // JOYP: a low line selects the buttons (P15) or the direction pad (P14).
    bool p15 = false, p14 = false;
    uint4 joyp;
    uint2 mltReq;  // the player whose joypad the Super Game Boy is presenting

    uint8 serialData = 0;
    uint32 serialBits = 0;
    bool serialTransfer = false, serialClock = false;

    uint16 div = 0;
    uint8 tima = 0, tma = 0;
    bool timerEnable = false;
    uint32 timerClock = 0;
    uint8 timerReload = 0;       // clocks until TMA comes in after an overflow
    bool timerReloaded = false;  // it came in at this clock

    uint5 interruptRequest, interruptEnable;

    // Game Boy Color only.
    bool speedDouble = false, speedSwitch = false;
    uint16 dmaSource = 0, dmaTarget = 0, dmaLength = 0;
    bool dmaMode = false, dmaCompleted = true;
    uint3 wramBank = 1;
    uint8 ff6c = 0, ff72 = 0, ff73 = 0, ff74 = 0, ff75 = 0;
  } status;

private:
  void sleep();
  void interruptTest();

  static bool inHighRAM(uint16 address) { return address >= 0xff80 && address <= 0xfffe; }

  // timing.cpp
  uint8 read(uint16 address, bool incrementing);
  void writeRegister(uint16 address, uint8 data);
  void cycleEdge();
  void step(uint clocks);
  [[gnu::noinline]] void stepThroughEvents(uint clocks);
  void catchUp();
  [[gnu::noinline]] void catchUp(Thread& unit);
  void countClocks();
  void advance(uint clocks);
  void planAhead();
  uint clocksUntilExit() const;
  bool shifting() const { return status.serialTransfer && status.serialClock; }
  bool timerInput() const;
  void tickTimer(uint ticks);
  void reloadTimer(uint clocks);
  void writeTimer(uint16 address, uint8 data);
  void tickSerial();

  // io.cpp
  uint wramAddress(uint16 address) const;
  void joypPoll();
  void startDMA(uint8 data);
  void transferDMA();
  uint8 readDMA(uint16 address);
  void writeDMA(uint16 address, uint8 data);

  // Clocks to the next event: from now, and from the time that the counters and the thread's clock show.
  struct Countdown {
    uint left = 0;
    uint counted = 0;
  } countdown;

  uint8 wram[0x8000] = {};
  uint8 hram[0x80] = {};
};

extern CPU cpu;

}  // namespace GameBoy
