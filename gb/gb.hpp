// The Game Boy: a machine of its own, with its own scheduler, that runs alone or inside the Super Game Boy.
#pragma once

#include <span>

#include "emulator/cheat.hpp"
#include "emulator/emulator.hpp"
#include "emulator/scheduler.hpp"

namespace GameBoy {
using namespace kesl;

constexpr uint ClockRate = 4 * 1024 * 1024;

extern Emulator::Scheduler scheduler;
extern Emulator::Cheat cheat;

struct Thread : Emulator::ScheduledThread<scheduler> {};

struct Settings {
  bool blurEmulation = true;
  bool colorEmulation = true;
};

extern Settings settings;

// Path ids: the folders that the platform opens files in.
namespace ID {
enum : uint { System, GameBoy, SuperGameBoy, GameBoyColor };
}

// A register that a state holds as one flag for each of its bits, the highest first.
void serializeBits(serializer& s, auto& value, uint count) {
  while (count--) {
    bool flag = bit(value, count);
    s(flag);
    setBit(value, count, flag);
  }
}

// The inputs of the one device on the one port, by the numbers under which they are polled.
namespace Input {
enum : uint { Up, Down, Left, Right, B, A, Select, Start, AxisX, AxisY, Rumble };
}

// The wires that lead to the screen, the speaker and the buttons of a handheld, and to the ICD2 chip in a
// Super Game Boy.
struct SuperGameBoyInterface {
  // Stereo frames one after another, left then right.
  virtual void audioSamples(std::span<const double> frames) = 0;
  virtual int16 inputPoll(uint port, uint device, uint id) = 0;
  virtual void lcdScanline() = 0;
  // The shades of a run of pixels on the current line, from left to right.
  virtual void lcdOutput(std::span<const uint8> shades) = 0;
  virtual void joypWrite(bool p15, bool p14) = 0;

protected:
  ~SuperGameBoyInterface() = default;
};

extern SuperGameBoyInterface* superGameBoy;

}  // namespace GameBoy
