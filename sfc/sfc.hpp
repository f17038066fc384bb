// What every unit of the Super Famicom shares: the scheduler and its threads, the source of power-on noise,
// the cheat list, the options, and the numbers by which the front end knows media, ports and devices.
#pragma once

#include "emulator/cheat.hpp"
#include "emulator/random.hpp"
#include "emulator/scheduler.hpp"
#include "emulator/thread.hpp"

namespace SuperFamicom {

using namespace kesl;

extern Emulator::Scheduler scheduler;
extern Emulator::Random random;
extern Emulator::Cheat cheat;

struct Thread : Emulator::ScheduledThread<scheduler> {};

namespace ID {

// Path ids: the folders that the platform opens files in.
enum : uint { System, SuperFamicom, GameBoy, BSMemory, SufamiTurboA, SufamiTurboB };

namespace Port {
enum : uint { Controller1, Controller2, Expansion };
}

namespace Device {
enum : uint { None, Gamepad, Mouse, SuperMultitap, SuperScope, Justifier, Justifiers, Satellaview, S74QX };
}

}  // namespace ID

// Where the threads meet at their safe points, which is where a state can be taken. Meeting changes nothing
// about the run; without meetings no state can be taken, and wandering proves the first by meeting in the
// middle of frames besides, at places drawn from a seed.
enum class Meetings : uint { AtFrameEnds, Never, Wandering };

struct Settings {
  bool blurEmulation = true;
  bool colorEmulation = true;
  bool scanlineEmulation = true;
  uint controllerPort1 = ID::Device::None;
  uint controllerPort2 = ID::Device::None;
  uint expansionPort = ID::Device::None;
  Meetings meetings = Meetings::AtFrameEnds;
  uint64 wanderSeed = 0;
};

extern Settings settings;

}  // namespace SuperFamicom
