/*
 * Short programs in the boot ROM, or test cartridges through findings(), run on a Console while
 * the tests read registers and count clocks. Many expected times are sums of machine cycles of
 * four clocks, starting from a fresh Console whose divider is at 0. An instruction's result shows
 * a cycle after its last fetch, since the next fetch overlaps it. The processor is a global, so a
 * new Console resets what the last one left.
 */
#include "tests/gb/console.hpp"
#include "tests/support/images.hpp"

namespace GameBoy {
namespace {

constexpr uint8 VblankBit = 0x01, TimerBit = 0x04, SerialBit = 0x08, JoypadBit = 0x10;

TEST(GameBoyCpu, TheTimerTicksAtFourRatesFromTheDivider) {
  const uint periods[] = {1024, 16, 64, 256};
  for (uint rate = 0; rate < 4; rate++) {
    Console console;
    // Moves the divider off 0, so that the write to DIV has something to clear. Without the reset
    // the first tick would come 12 clocks early.
    console.run(12);
    // From 0xfe the second tick overflows. At rate 0 that is clock 2048, the request follows at
    // 2052, and DIV then reads 2052 / 256 = 8.
    console.write({{DIV, 0x55}, {TIMA, 0xfe}, {TMA, 0xab}, {TAC, 4 | rate}});
    // Two ticks, and the machine cycle in which the overflow leaves 00.
    EXPECT_EQ(console.runUntil([] { return bus.read(IF) & TimerBit; }), 2 * periods[rate] + 4);
    EXPECT_EQ(bus.read(TIMA), 0xab);
    EXPECT_EQ(bus.read(DIV), (2 * periods[rate] + 4) / 256);
    EXPECT_EQ(bus.read(TAC), 0xfc | rate);
    // Without bit 2 the timer stands still, so 2048 clocks must leave TIMA alone.
    bus.write(TAC, rate);
    console.run(2048);
    EXPECT_EQ(bus.read(TIMA), 0xab);
  }
}

TEST(GameBoyCpu, TheTimerCountsFallingEdgesAndReloadsAMachineCycleAfterItsOverflow) {
  Console console(Bytes{});
  const Bytes edges = {0, 1, 1, 0, 0, 0, 1, 0};
  const Bytes overflows = {0xff, 0x00, 0x80, 0x10, 0, 0x80, 4, 0x33, 4, 0x80, 4};
  Bytes expected = edges;
  expected.insert(expected.end(), overflows.begin(), overflows.end());
  EXPECT_EQ(console.findings("timer.gb", expected.size(), 20000), expected);
}

TEST(GameBoyCpu, AReadSeesTheEndOfItsMachineCycle) {
  // The timer ticks at clock 16, and LDH reads in its third cycle.
  for (uint nops : {0, 1}) {
    // Without the NOP the read ends at clock 12, before the tick, and gives 0. With it the read
    // ends at 16 and already sees 1.
    Bytes program(nops, NOP);
    program.insert(program.end(), {LDH_A, byte(TIMA, 0), HALT});
    Console console(program);
    bus.write(TAC, 5);
    console.run(40);
    EXPECT_EQ(cpu.r.AF.high, nops);
  }
}

TEST(GameBoyCpu, ASerialByteEndsOnTheEighthEdgeOfTheInternalClock) {
  Console console;
  console.run(100);
  console.write({{SB, 0x5a}, {SC, 0x81}});
  // Eight bits of 512 clocks make 4096, counted from the divider's start and not from the write,
  // so the 100 clocks already run are taken off.
  EXPECT_EQ(console.runUntil([] { return bus.read(IF) & SerialBit; }), 4096u - 100);
  EXPECT_EQ(bus.read(SC), 0x7f);
  EXPECT_EQ(bus.read(SB), 0x00);
  // Bit 0 clear selects the external clock. None comes, so bit 7 stays set as long as the test
  // waits.
  bus.write(SC, 0x80);
  console.run(8192);
  EXPECT_EQ(bus.read(SC), 0xfe);
}

TEST(GameBoyCpu, TheFirstEnabledInterruptIsTakenAfterTheInstructionThatFollowsEi) {
  for (uint first = 0; first < 5; first++) {
    Console console({EI, INC_B, INC_B});
    cpu.r.SP = 0xd000;
    // The shift disables the requests below the first: for 2 the mask starts at bit 2, although
    // bits 0 and 1 are pending too.
    console.write({{IF, 0x1f}, {IE, 0x1f << first}});
    // EI, one INC B, five cycles to enter the handler and the fetch of its first byte, which
    // leaves PC one past the vector. The return address is 2, the second INC B.
    console.run(4 + 4 + 20 + 4);
    EXPECT_EQ(cpu.r.PC, 0x40 + 8 * first + 1);
    EXPECT_EQ(cpu.r.BC.high, 1);
    EXPECT_EQ(bus.read(0xcffe), 2);
    EXPECT_EQ(bus.read(IF), 0xff ^ 1 << first);
    EXPECT_FALSE(cpu.r.ime);
  }
}

TEST(GameBoyCpu, DiStraightAfterEiLetsNothingThrough) {
  Console console({EI, DI, NOP, JR, 0xfe});
  console.write({{IF, VblankBit}, {IE, VblankBit}});
  console.run(100);
  // The program loops at 3, so PC stays below 6 unless the interrupt is taken, which would lead to
  // 0x40.
  EXPECT_LT(cpu.r.PC, 6);
  EXPECT_EQ(bus.read(IF), 0xe0 | VblankBit);
}

TEST(GameBoyCpu, HaltEndsWithANewEnabledRequestEvenWithInterruptsOff) {
  Console console({HALT, INC_B, HALT});
  console.write({{IE, TimerBit}, {TIMA, 0xff}, {TAC, 7}});
  // TIMA overflows at clock 256 and requests at 260; waking takes a cycle, INC is fetched by 268, and its
  // result is seen a cycle later.
  EXPECT_EQ(console.runUntil([] { return cpu.r.BC.high; }), 272u);
}

TEST(GameBoyCpu, HaltDoesNotWaitForARequestAlreadyWaitingAndRepeatsTheNextByteWithInterruptsOff) {
  Console console(Bytes{});
  EXPECT_EQ(console.findings("halt.gb", 6, 40000), (Bytes{2, 0x3f, 4, 0, 1, 2}));
}

TEST(GameBoyCpu, WakingForAnInterruptTakesACycleBeforeItsFiveCycles) {
  Bytes program(0x51, NOP);
  program[0] = EI;
  program[1] = HALT;
  // 0x50 is the timer's vector, so B changes once the handler runs.
  program[0x50] = INC_B;
  Console console(program);
  console.write({{IE, TimerBit}, {TIMA, 0xff}, {TAC, 7}});
  // The request at 260; a cycle to wake, five to enter, and INC, fetched by 288, shows a cycle later.
  EXPECT_EQ(console.runUntil([] { return cpu.r.BC.high; }), 292u);
}

TEST(GameBoyCpu, ASleepingMachineIsSavedAtOnceAndSleepsOn) {
  for (uint8 opcode : {HALT, STOP}) {
    Console console({opcode, INC_B});
    console.run(400);
    // The units meet in a machine cycle at most: the one that takes the processor past the others.
    serializer saved = console.interface().serialize();
    // run() left the count at 0, so this is what saving itself took.
    EXPECT_LE(system.clocksExecuted, 4u);

    serializer state{saved.data(), saved.size()};
    ASSERT_TRUE(console.interface().unserialize(state));
    console.run(400);
    EXPECT_EQ(cpu.r.BC.high, 0);
    // The request alone is not enough: it must be enabled to wake the processor, here with
    // interrupts off, so that INC B simply follows.
    bus.write(IE, JoypadBit);
    cpu.raise(CPU::Interrupt::Joypad);
    console.run(12);
    EXPECT_EQ(cpu.r.BC.high, 1);
  }
}

TEST(GameBoyCpu, TheJoypadShowsTheSelectedHalves) {
  for (auto model : {Console::Model::SuperGameBoy, Console::Model::GameBoy}) {
    Console console({HALT}, model);
    // On a Game Boy the pad cannot press opposite directions, so Up hides Down: 0xeb has bit 2
    // low, where 0xe3 has bits 2 and 3 low.
    bool rocker = model == Console::Model::GameBoy;
    console.inputs[Input::Up] = console.inputs[Input::Down] = console.inputs[Input::B] = 1;
    auto select = [](uint8 lines) { return bus.write(JOYP, lines), bus.read(JOYP); };
    EXPECT_EQ(select(0x30), 0xff);
    EXPECT_EQ(bus.read(IF), 0xe0);
    EXPECT_EQ(select(0x10), 0xdd);
    EXPECT_EQ(select(0x20), rocker ? 0xeb : 0xe3);
    EXPECT_EQ(select(0x00), rocker ? 0xc9 : 0xc1);
    // Selecting a half with a held button pulls lines low, and that raises the request; with
    // neither half selected there was none.
    EXPECT_EQ(bus.read(IF), 0xe0 | JoypadBit);
  }
}

TEST(GameBoyCpu, OnlyTheColorModelBanksItsWorkRam) {
  for (auto model : {Console::Model::SuperGameBoy, Console::Model::GameBoyColor}) {
    Console console({HALT}, model);
    bool banked = model == Console::Model::GameBoyColor;
    // Bank 0 counts as bank 1, so the color model finds 0x11 there again at the end. Without banks
    // the last write, 0x17, replaces it.
    console.write({{0xc123, 0x10}, {SVBK, 0}, {0xd123, 0x11}, {SVBK, 7}, {0xd123, 0x17}, {SVBK, 1}});
    EXPECT_EQ(bus.read(0xe123), 0x10);
    EXPECT_EQ(bus.read(0xf123), banked ? 0x11 : 0x17);
    EXPECT_EQ(bus.read(KEY1), banked ? 0x00 : 0xff);
    EXPECT_EQ(bus.read(0xfea0), 0xff);
  }
}

TEST(GameBoyCpu, TheColorModelSwitchesSpeedAndCopiesToVideoRam) {
  Console console({}, Console::Model::GameBoyColor);
  Bytes image = Tests::built("programs/gb/color.gbc");
  console.files["program.rom"] = image;
  console.boot("\n  rom name=program.rom size=0x8000");
  for (uint frame = 0; frame < 2; frame++) system.run();

  EXPECT_EQ(bus.read(KEY1), 0x80);
  EXPECT_TRUE(cpu.frequency() == 8388608);
  for (uint offset = 0; offset < 64; offset++)
    ASSERT_EQ(bus.read(0x8100 + offset), image[0x100 + offset]) << offset;
  // The copy must stop after its 64 bytes.
  EXPECT_EQ(bus.read(0x8140), 0x00);
  EXPECT_EQ(bus.read(HDMA5), 0x7f);
}

}  // namespace
}  // namespace GameBoy
