// S-SMP, the sound processor: an SPC700 with three timers, a boot ROM and four ports to the S-CPU.
// It runs out of the S-DSP's RAM, so it lets the S-DSP catch up on every bus cycle. It meets the S-CPU only
// at the ports, and may otherwise run up to a millisecond ahead of it.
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

  void idle() override;
  uint8 read(uint16 address) override;
  void write(uint16 address, uint8 data) override;
  bool synchronizing() const override;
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

  static void Enter();
  void main();

  // bus.cpp
  void wait(uint setting);
  void stepTimers(uint ticks);
  bool timersRunning() const { return io.timersRun && !io.timersHalt; }
  static constexpr bool isRegister(uint16 address) { return (address & 0xfff0) == 0x00f0; }
  bool isBootROM(uint16 address) const { return address >= 0xffc0 && io.iplEnable; }
  uint waitSelect(uint16 address) const;
  uint8 busRead(uint16 address);
  void busWrite(uint16 address, uint8 data);

  // io.cpp
  uint8 readIO(uint16 address);
  void writeIO(uint16 address, uint8 data);
  void writeTest(uint8 data);
  void writeControl(uint8 data);

  std::array<uint8, 64> ipl{};
  std::array<uint32, 2> spare{};  // only holds its place in save states
  IO io;
  std::array<uint8, 4> portIn{};
  std::array<uint8, 4> portOut{};
  std::array<uint8, 2> auxiliary{};

  SMPTimer<128> timer0;  // 8 kHz
  SMPTimer<128> timer1;  // 8 kHz
  SMPTimer<16> timer2;   // 64 kHz
};

extern SMP smp;

}  // namespace SuperFamicom
