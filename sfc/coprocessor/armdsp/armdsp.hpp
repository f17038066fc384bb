// ST018: an ARM processor with its own firmware and work RAM, which the S-CPU reaches only through a bridge
// of two one-byte latches. Every bus access and internal cycle takes one clock.
// The real core predates Thumb and half-word transfers; the ARM7TDMI stands in for it with both disabled.
#pragma once

#include <array>
#include <utility>

#include "kesl/vector.hpp"
#include "processor/arm7tdmi/arm7tdmi.hpp"
#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct ArmDSP final : Processor::ARM7TDMI, Thread {
  void power();
  void unload();
  void serialize(serializer&);

  // The program ROM followed by the data ROM; empty if the cartridge has no such chip.
  vector<uint8> firmware() const;

  // The S-CPU's side of the bridge.
  uint8 read(uint24 address, uint8 data);
  void write(uint24 address, uint8 data);

  // The ARM's bus.
  void step(uint clocks) override;
  void sleep(uint cycles) override;
  uint32 get(uint mode, uint32 address) override;
  void set(uint mode, uint32 address, uint32 word) override;

  std::array<uint8, 128 * 1024> programROM{};
  std::array<uint8, 32 * 1024> dataROM{};
  std::array<uint8, 16 * 1024> programRAM{};

private:
  static constexpr uint Frequency = 21'477'272;
  static constexpr uint BootClocks = 65536;

  static void Enter();
  void main();
  void boot();
  void execute();

  // program-rom.cpp
  void decodeProgramROM();
  static void enterException(ARM7TDMI&, Processor::ArmOpcode);
  static void enterStretch(ARM7TDMI&, Processor::ArmOpcode);
  void runStretch();
  uint32 romWord(uint32 address) const;
  bool followsProgramROM() const;
  struct Watch {
    uint32 pc;
    int left;
  };
  template <bool Watched>
  bool runFromProgramROM(Watch = {});
  void restoreStages();
  void skipWaiting();
  void endTurn();
  void settle();
  void giveUpTurn();
  void reset();
  uint32 readBridge(uint32 address);
  void writeBridge(uint32 address, uint8 data);

  struct Latch {
    void put(uint8 byte) { *this = {true, byte}; }
    uint8 take() { return std::exchange(ready, false) ? data : 0; }
    void serialize(serializer& s) { s(ready, data); }

    bool ready = false;
    uint8 data = 0;
  };

  struct Bridge {
    uint8 status() const { return ready << 7 | cpuToArm.ready << 3 | signal << 2 | armToCpu.ready; }
    void serialize(serializer& s) { s(cpuToArm, armToCpu, timer, timerLatch, reset, ready, signal); }

    Latch cpuToArm, armToCpu;
    uint32 timer = 0;
    uint32 timerLatch = 0;
    bool reset = false;   // held by the S-CPU
    bool ready = false;   // the chip has booted
    bool signal = false;  // raised by the ARM, cleared by the S-CPU
  } bridge;

  // Nothing looks at the chip during its turn, so its clocks are only counted down until that ends.
  struct Pace {
    int left = 1;
    int leftWhenSettled = 1;
    bool turnEnded = false;
  } pace;

  bool written = false;  // by the ARM, anywhere, in the lap that `skipWaiting` is watching

  // Each word of the program ROM with the routine that executes it, by the address 8 bytes on: where r15
  // stands while it executes.
  struct DecodedWord {
    Routine routine = nullptr;  // the word's own, or at the start of a stretch one that runs the stretch
    Routine own = nullptr;
    uint32 word = 0;
    bool always = false;  // whatever the flags
    uint16 stretch = 0;   // words from this one on that work in the registers, and a branch after them
    uint32 clocks = 0;    // the most that they take
  };
  std::array<DecodedWord, 32 * 1024> decodedROM{};
  bool runningFromROM = false;  // the fetch stage then holds the ROM word at its address
};

extern ArmDSP armdsp;

}  // namespace SuperFamicom
