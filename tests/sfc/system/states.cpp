/*
 * Checks that a saved state restores the machine exactly, that unusable states are turned away,
 * and how the system and its interface answer around loading, power and reset. Most tests boot a
 * small game, take the state as bytes, cut or alter it, and load it again. Saving once more
 * afterwards is how they see whether a load changed the machine.
 */
#include <algorithm>
#include <array>
#include <gtest/gtest.h>

#include "sfc/cpu/cpu.hpp"
#include "sfc/system/system.hpp"
#include "tests/support/machine.hpp"
#include "tests/support/state.hpp"

namespace Tests {
namespace {

using SuperFamicom::cpu;

// A ROM whose first instruction is the given one, followed by INC $00.
Folder startingWith(uint8 opcode) {
  Bytes rom(0x8000);
  rom[0] = opcode;
  rom[1] = 0xe6;
  // Offset 0x7ffd appears at 00:fffd, the high byte of the reset vector. With the 0 before it the
  // vector is 0x8000, where the opcode at offset 0 appears.
  rom[0x7ffd] = 0x80;
  return lorom(rom);
}

TEST(SaveStates, RunningOnFromASaveEqualsRunningFromItsRestore) {
  Machine machine;
  machine.boot(lorom(program("sfc/cpu/interrupts"), "  ram size=16\n  msu1\n"));
  EXPECT_TRUE(machine.continuesIdentically()) << "straight after power";
  EXPECT_TRUE(machine.continuesIdentically(70));
  // Saving must not itself move the machine on.
  EXPECT_EQ(machine.saveState(), machine.saveState());
}

TEST(SaveStates, TheHeaderNamesTheFormatAndTheGame) {
  Machine machine;
  machine.bootIdle();
  // What the two copies below don't fill stays 0, and the state must hold 0 there as well.
  Bytes header(596);
  std::ranges::copy(bytesOf("QRZ1104"), header.begin());
  std::ranges::copy(machine.interface.sha256(), header.begin() + 20);
  Bytes state = machine.saveState();
  EXPECT_TRUE(std::equal(header.begin(), header.end(), state.begin()));

  // The random generator, the core's registers, the thread and the beam counter come before work RAM.
  machine.write(0, bytesOf("work"));
  state = machine.saveState();
  // The sum is 10946, so an item added or resized ahead of work RAM shifts this offset and fails
  // the test.
  uint workRam = 596 + 20 + 32 + 48 + (6 + 5 * 2048 + 4);
  EXPECT_EQ(Bytes(&state[workRam], &state[workRam + 4]), bytesOf("work"));
  EXPECT_EQ(stateSize(cpu), 32 + (6 + 5 * 2048 + 4) + 131400);
}

TEST(SaveStates, AForeignOrShortStateIsRefusedAndChangesNothing) {
  Machine machine;
  machine.bootIdle();
  Bytes old = machine.saveState();
  machine.run();
  Bytes present = machine.saveState();
  auto altered = [&](uint offset) {
    Bytes state = old;
    state[offset] ^= 1;
    return state;
  };
  // Short of the base, or with its appendix cut short.
  uint base = SuperFamicom::system.serializeBaseSize();
  // Offsets 3 and 6 lie within the seven characters of the signature and 7 is the 0 that follows
  // them, so a longer name with the same beginning is refused too.
  for (auto& state :
       {Bytes{}, Bytes(old.begin(), old.begin() + base - 1), Bytes(old.begin(), old.begin() + base + 1),
        Bytes(old.begin(), old.end() - 2), altered(3), altered(6), altered(7)}) {
    EXPECT_FALSE(machine.loadState(state));
    // The machine has run since `old` was saved, so a state taken in partly before its refusal
    // would show here.
    EXPECT_EQ(machine.saveState(), present);
  }
  // Offset 20 is where the digest begins.
  EXPECT_TRUE(machine.loadState(altered(20))) << "the game's digest is not compared";
}

// After the picture, a plain game's state holds only the progress.
TEST(SaveStates, AStateEndingWhereThePictureBeginsLoadsWithThePictureAsAtPowerOn) {
  constexpr uint PictureBytes = 512 * 480 * 4;
  Machine machine;
  machine.bootIdle();
  machine.run();
  Bytes state = machine.saveState();
  uint progress = SuperFamicom::system.serializeProgressSize();
  // The picture and the progress are the last two parts, so cutting both lengths off the end
  // leaves a state that stops where the picture would begin.
  Bytes old(state.begin(), state.end() - PictureBytes - progress);

  ASSERT_TRUE(machine.loadState(old));
  Bytes reloaded = machine.saveState();
  EXPECT_TRUE(std::equal(old.begin(), old.end(), reloaded.begin()));
  // The picture is kept as a mark, then for each row after the first line a byte of its form and its bytes:
  // none, the words of its dots or of its halves, or a brightness and the colours of its dots or halves.
  auto kept = reloaded.end() - PictureBytes - progress + 4;
  for (uint row = 2; row < 480; row++) {
    // The form byte picks the length: form 3, for example, is 1 byte of brightness and 256 colours
    // of 2 bytes, 513 in all. `at` throws on a form above 4 instead of letting the walk go astray.
    uint bytes = std::array{0u, 1024u, 2048u, 513u, 1025u}.at(*kept++);
    EXPECT_TRUE(std::all_of(kept, kept + bytes, [](uint8 byte) { return byte == 0; })) << row;
    kept += bytes;
  }
  // One byte less than the shortest state accepted above is refused.
  EXPECT_FALSE(machine.loadState(Bytes(old.begin(), old.end() - 1)));
}

TEST(SaveStates, AStoppedOrWaitingProcessorIsSavedAsItIs) {
  for (uint8 opcode : {0xcb, 0xdb}) {  // WAI, STP
    Machine machine;
    machine.boot(startingWith(opcode));
    uint8 counter = machine.ram(0);
    machine.run();
    EXPECT_TRUE(machine.continuesIdentically());
    EXPECT_TRUE(opcode == 0xcb ? cpu.r.wai : cpu.r.stp);
    // Had the processor gone on to the INC, this byte would have changed.
    EXPECT_EQ(machine.ram(0), counter);
  }
}

TEST(System, WithoutAPoweredGameEveryOperationIsHarmless) {
  Machine machine;
  machine.bootIdle();
  Bytes state = machine.saveState();
  machine.interface.unload();
  machine.interface.power();
  machine.interface.reset();
  machine.interface.connect(1, 4);
  machine.interface.set("Color Emulation", true);
  EXPECT_FALSE(machine.loadState(state));
  // First with no game at all, then with one that is loaded but never powered.
  for (bool loaded : {false, true}) {
    if (loaded) machine.load(lorom({}));
    machine.run();
    EXPECT_TRUE(machine.saveState().empty());
  }
  EXPECT_EQ(machine.frames, 0);
}

TEST(System, AResetKeepsWorkRamAndUsesUpNoBusIds) {
  Machine machine;
  machine.bootIdle();
  machine.write(0x100, bytesOf("kept"));
  for (uint resets = 0; resets < 60; resets++) machine.interface.reset();
  // This read is itself a job for the idle loop, so the loop's mapping has to outlast the resets
  // too.
  EXPECT_EQ(machine.read(0x100, 4), bytesOf("kept"));
  machine.interface.power();
  EXPECT_NE(machine.read(0x100, 4), bytesOf("kept"));
}

TEST(Interface, ColoursFollowBrightnessAndTheTelevisionsRamp) {
  Machine machine;
  auto& interface = machine.interface;
  for (bool ramp : {false, true}) {
    ASSERT_TRUE(interface.set("Color Emulation", ramp));
    EXPECT_EQ(interface.videoColor(0x7ffff), 0xffff'ffff'ffff);
    EXPECT_EQ(interface.videoColor(0x0001f), 1023ull << 32);
    // Blue 16 at full brightness. Without the ramp its five bits are repeated to fill sixteen:
    // 32768 + 1024 + 32 + 1 = 33825. With it the result is 0x8888.
    EXPECT_EQ(interface.videoColor(0x78000 | 16 << 10), ramp ? 34952 : 33825);
  }
  // A number is refused for a setting that is a bool, and the value from the loop's last pass
  // stays.
  EXPECT_FALSE(interface.set("Color Emulation", 0));
  EXPECT_TRUE(interface.get("Color Emulation").get<bool>());
  EXPECT_FALSE(interface.cap("Volume"));
}

TEST(Interface, DescribesTheRegionsRateAndTheDevicesInputs) {
  Machine machine;
  machine.boot(lorom({}, "", "pal"));
  EXPECT_DOUBLE_EQ(machine.interface.videoInformation().refreshRate, 50.006978908188586);
  machine.boot(lorom({}));
  EXPECT_DOUBLE_EQ(machine.interface.videoInformation().refreshRate, 60.098477556112265);
  auto& devices = machine.interface.ports[1].devices;
  EXPECT_STREQ(devices[3].inputs[12].name.data(), "Port 3 - Up");
  EXPECT_STREQ(devices[6].inputs[5].name.data(), "Port 2 - Y-axis");
}

}  // namespace
}  // namespace Tests
