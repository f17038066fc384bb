// A state taken while a device or a chip is halfway through something, restored into a console that has just
// been switched on, goes on as the console that it was taken from: the same reads, pictures, sound and state.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "sfc/controller/gamepad.hpp"
#include "sfc/controller/light-gun.hpp"
#include "sfc/controller/mouse.hpp"
#include "sfc/system/system.hpp"
#include "tests/support/machine.hpp"
#include "tests/support/picture.hpp"

namespace Tests {
namespace {

using namespace SuperFamicom;

constexpr uint Joyser0 = 0x4016, Joyser1 = 0x4017, Wrio = 0x4201;
constexpr uint Ophct = 0x213c, Opvct = 0x213d, Stat78 = 0x213f;

Bytes operator+(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The first data line of a port.
Bytes lineOne(Machine& machine, uint port, uint count) {
  // A step of 0 reads the same port again and again, one bit of the report each time.
  Bytes read = machine.read(port, count, 0);
  for (uint8& level : read) level &= 1;
  return read;
}

// Raises and lowers the latch, after which a device reports from its first bit. The line driven
// from 0x4016 goes to both controller ports, so this also serves the devices read at 0x4017.
void strobe(Machine& machine) {
  machine.write(Joyser0, 1);
  machine.write(Joyser0, 0);
}

// Inputs held the same way in both consoles: each device and port has its own.
int16 held(uint port, uint device, uint input) {
  // The result depends on the arguments alone, so two consoles polled the same way get the same
  // input, and a difference between them must come from their state.
  switch (device) {
  case ID::Device::Gamepad: return input == Gamepad::B || input == Gamepad::Up || input == Gamepad::R;
  case ID::Device::SuperMultitap: return (input + port) % 3 == 0;
  case ID::Device::Mouse: return input == Mouse::X ? 7 : input == Mouse::Y ? -4 : input == Mouse::Left;
  case ID::Device::SuperScope:
    return input == LightGun::X
               ? 3
               : input == LightGun::Y || input == SuperScope::Turbo || input == LightGun::Trigger;
  case ID::Device::Justifiers:
    // The second gun's inputs follow the first's, offset by Justifier::Inputs. The first gun has
    // each input at 1; the second has only its X, at -2.
    return input == uint(Justifier::Inputs) + LightGun::X ? -2 : input < Justifier::Inputs;
  default: return 0;
  }
}

// Each patterned image in these boards has a seed of its own, so that a read from the wrong memory
// shows in the bytes.
Folder bsxBoard() {
  return game(R"(  mcc
    map address=00-0f:5000
    map=mcu address=00-3f,80-bf:8000-ffff mask=0x408000
    map=mcu address=40-7d,c0-ff:0000-ffff
    rom name=program.rom size=0x100000
    ram name=download.ram size=0x80000
      map address=00-3f,80-bf:6000-7fff mask=0xe000
)",
              {{"program.rom", pattern(0x100000, 1)}, {"download.ram", pattern(0x80000, 2)}});
}

Folder flashPack() {
  return game("  rom name=program.rom size=0x20000 type=flash\n", {{"program.rom", pattern(0x20000, 3)}});
}

Folder cx4Board() {
  return game(R"(  hitachidsp frequency=20000000
    map address=00-3f,80-bf:6c00-6fff,7c00-7fff
    rom name=program.rom size=0x8000
      map address=00-3f,80-bf:8000-ffff mask=0x8000
    ram name=save.ram size=0x2000
      map address=70-77:0000-7fff mask=0x8000
    drom name=cx4.data.rom size=0xc00
    dram name=cx4.data.ram size=0xc00
      map address=00-3f,80-bf:6000-6bff,7000-7bff mask=0xf000
)",
              {{"program.rom", pattern(0x8000, 4)},
               {"save.ram", pattern(0x2000, 5)},
               {"cx4.data.rom", built("programs/firmware/cx4.data.rom")}});
}

// A unit: how the console is set up, what brings the unit to the middle of its work, and what a program
// then does with it.
struct Busy {
  std::string name;
  // boot runs on both consoles, start only on the one that is saved, and go on both once the state
  // is taken or loaded. What start changes must therefore reach the second console through the
  // state alone.
  std::function<void(Machine&)> boot;
  std::function<void(Machine&)> start;
  std::function<Bytes(Machine&)> go;
};

// The returned function is kept in Units and called later, so it holds copies of the port, device
// and game.
auto plugged(uint port, uint device, Folder game = lorom({})) {
  return [=](Machine& machine) {
    machine.input = held;
    machine.bootIdle(game);
    machine.interface.connect(port, device);
  };
}

auto bsx(Machine& machine) {
  machine.folders[ID::BSMemory] = flashPack();
  machine.bootIdle(bsxBoard());
}

// The index is the bank, at offset 0x5000 in each: 14 is written at 0x0e5000.
void mcc(Machine& machine, uint index, uint8 data) { machine.write(index << 16 | 0x5000, data); }

void packCommand(Machine& machine, uint8 code) {
  machine.write(0xc05555, 0xaa);
  machine.write(0xc02aaa, 0x55);
  machine.write(0xc05555, code);
}

const Busy Units[] = {
    {"a pad halfway through its report", plugged(ID::Port::Controller1, ID::Device::Gamepad),
     [](Machine& machine) {
       strobe(machine);
       // A report is 16 bits, so 9 are left for go, whose 12 reads run 3 past the end.
       machine.read(Joyser0, 7, 0);
     },
     [](Machine& machine) { return machine.read(Joyser0, 12, 0); }},
    {"a multitap with its second pair chosen", plugged(ID::Port::Controller2, ID::Device::SuperMultitap),
     [](Machine& machine) {
       // Clearing bit 7 chooses the second pair. The 5 reads here and the first 11 in go complete
       // its 16 bits, before go sets the bit again and reads the other pair.
       machine.write(Wrio, 0x7f);
       strobe(machine);
       machine.read(Joyser1, 5, 0);
     },
     [](Machine& machine) {
       Bytes read = machine.read(Joyser1, 11, 0);
       machine.write(Wrio, 0xff);
       return read + machine.read(Joyser1, 16, 0);
     }},
    {"a mouse mid-read at its second speed", plugged(ID::Port::Controller1, ID::Device::Mouse),
     [](Machine& machine) {
       machine.write(Joyser0, 1);
       // A read while the latch is high moves the mouse on to its next speed.
       machine.read(Joyser0);
       machine.write(Joyser0, 0);
       // These are 13 of the report's 32 bits; go reads the other 19.
       machine.read(Joyser0, 13, 0);
     },
     [](Machine& machine) { return machine.read(Joyser0, 19, 0); }},
    {"a Super Scope that has latched the counters, its turbo on",
     plugged(ID::Port::Controller2, ID::Device::SuperScope),
     [](Machine& machine) {
       // Lets pictures pass, since the gun latches the counters when the beam reaches the spot it
       // aims at.
       machine.run(2);
       strobe(machine);
       machine.read(Joyser1, 8, 0);
     },
     [](Machine& machine) {
       // Reading 0x213f makes the next read of each counter give its low byte, so the pairs below
       // are low, then high.
       machine.read(Stat78);
       Bytes read = machine.read(Ophct, 2, 0) + machine.read(Opvct, 2, 0);
       strobe(machine);
       return read + machine.read(Joyser1, 8, 0);
     }},
    {"two Justifiers with the second watching", plugged(ID::Port::Controller2, ID::Device::Justifiers),
     [](Machine& machine) {
       machine.run(2);
       strobe(machine);
       // Stops after 20 of 32 bits; go reads the other 12 after the counters.
       machine.read(Joyser1, 20, 0);
     },
     [](Machine& machine) {
       machine.read(Stat78);
       Bytes read = machine.read(Ophct, 2, 0) + machine.read(Opvct, 2, 0) + machine.read(Joyser1, 12, 0);
       strobe(machine);
       return read + machine.read(Joyser1, 32, 0);
     }},
    {"a Satellaview halfway through a time packet", plugged(ID::Port::Expansion, ID::Device::Satellaview),
     [](Machine& machine) {
       machine.write(0x2191, 0);
       machine.write(0x2188, 0x5a);
       machine.read(0x2192, 9, 0);
     },
     [](Machine& machine) { return machine.read(0x2192, 9, 0) + machine.read(0x2188, 1); }},
    {"the Cx4 after a transfer into its cartridge RAM",
     [](Machine& machine) { machine.bootIdle(cx4Board()); },
     [](Machine& machine) {
       // Source 00:8000, 0x400 bytes, to 70:0000.
       machine.write(0x7f40, {0x00, 0x80, 0x00, 0x00, 0x04, 0x00, 0x00, 0x70});
       // Gives the transfer time before the state is taken. go then reads 0x800 bytes, twice what
       // was copied, so it also covers RAM beyond the transfer.
       machine.wait(1364);
     },
     [](Machine& machine) { return machine.read(0x700000, 0x800); }},
    {"an MCC that has remapped, with more written but not committed", bsx,
     [](Machine& machine) {
       mcc(machine, 1, 0x80);
       mcc(machine, 14, 0x80);
       // Comes after the write to register 14, which commits, so this change is still pending when
       // the state is taken.
       mcc(machine, 2, 0x80);
     },
     [](Machine& machine) {
       Bytes read = machine.read(0xc31234, 8) + machine.read(0x015000, 1);
       // Commits the pending write, so the same address is read first under the old mapping and
       // then under the new.
       mcc(machine, 14, 0x80);
       return read + machine.read(0xc31234, 8);
     }},
    {"a BS Memory pack in the middle of a write", bsx,
     [](Machine& machine) {
       packCommand(machine, 0xa0);
       machine.write(0xc10000, 0x42);
       // The first of the two writes that this address needs. go sends the second, which completes
       // the pair only if the state kept this one.
       machine.write(0xc01234, 0x24);
     },
     [](Machine& machine) {
       machine.write(0xc01234, 0x24);
       Bytes read = machine.read(0xc01234, 1) + machine.read(0xc10000, 1) + machine.read(0xc05555, 1);
       packCommand(machine, 0x70);
       return read + machine.read(0xc05555, 1);
     }},
};

// What a console does next: what the program reads, every picture, all the sound, and the state at the end.
struct Sequel {
  Bytes read;
  std::vector<uint64> pictures;
  std::vector<int16> sound;
  Bytes state;
};

Sequel goOn(Machine& machine, const Busy& unit) {
  Sequel sequel;
  // An index rather than an iterator, since the vector may move as it grows. Sound from before the
  // state is left out of the comparison.
  size_t heard = machine.samples.size();
  sequel.read = unit.go(machine);
  for (uint frame = 0; frame < 60; frame++) {
    machine.run();
    sequel.pictures.push_back(digestOf(machine.frame));
  }
  sequel.sound.assign(machine.samples.begin() + heard, machine.samples.end());
  // Catches a difference that has not reached the picture or the sound within the 60 frames.
  sequel.state = machine.saveState();
  return sequel;
}

TEST(SaveStates, ABusyUnitGoesOnInAFreshConsoleAsInTheOneItWasSavedFrom) {
  for (const Busy& unit : Units) {
    SCOPED_TRACE(unit.name);
    Bytes state;
    Sequel first;
    {
      // This console is gone before the next is made, as both work on the one global
      // SuperFamicom::system.
      Machine machine;
      unit.boot(machine);
      unit.start(machine);
      state = machine.saveState();
      first = goOn(machine, unit);
    }
    Machine machine;
    unit.boot(machine);
    ASSERT_TRUE(machine.loadState(state));
    Sequel second = goOn(machine, unit);
    EXPECT_EQ(first.read, second.read);
    EXPECT_EQ(first.pictures, second.pictures);
    EXPECT_TRUE(first.sound == second.sound);
    EXPECT_TRUE(first.state == second.state);
  }
}

// A host may plug in another device before it loads a state.
TEST(SaveStates, ADeviceLeavesTheStateOfAnotherAsItIs) {
  Machine machine;
  plugged(ID::Port::Controller1, ID::Device::Mouse)(machine);
  machine.write(Joyser0, 1);
  machine.read(Joyser0);
  Bytes withMouse = machine.saveState();

  machine.interface.connect(ID::Port::Controller1, ID::Device::Gamepad);
  strobe(machine);
  machine.read(Joyser0, 3, 0);
  Bytes withPad = machine.saveState();
  // A state has the same size with either device plugged in, so the layout does not shift when the
  // host changes them.
  EXPECT_EQ(withPad.size(), withMouse.size());
  ASSERT_TRUE(machine.loadState(withMouse));
  strobe(machine);
  // B and Up, as the pad was just latched.
  EXPECT_EQ(lineOne(machine, Joyser0, 5), (Bytes{1, 0, 0, 0, 1}));
}

TEST(SaveStates, AStateEndingWhereTheAppendixBeginsLoadsWithTheRestAsAtPowerOn) {
  Machine machine;
  plugged(ID::Port::Controller1, ID::Device::Mouse)(machine);
  machine.write(Joyser0, 1);
  machine.read(Joyser0, 2, 0);  // the third speed
  machine.write(Joyser0, 0);
  Bytes state = machine.saveState();
  // Keeps only the base part. The third speed set above is in what is cut off, so the mouse must
  // come back at its first.
  Bytes old(state.begin(), state.begin() + SuperFamicom::system.serializeBaseSize());

  ASSERT_TRUE(machine.loadState(old));
  Bytes reloaded = machine.saveState();
  // What the short state did hold must come through loading and saving unchanged.
  EXPECT_TRUE(std::equal(old.begin(), old.end(), reloaded.begin()));
  strobe(machine);
  // Eight zeros, then the right button up, the left held, the first speed and the signature.
  EXPECT_EQ(lineOne(machine, Joyser0, 16), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}));
}

}  // namespace
}  // namespace Tests
