/*
 * These tests drive the cartridge through the bus of a Console, with ROM and RAM marked so that a
 * read tells which bank is in view. Writes to the mapper's registers choose the banks, and pass()
 * moves the cartridge's clock on without running the processor. The tests of saved clocks fix
 * hostTime instead, and unload and load the board, so that the time to add comes from the stamp in
 * the clock file. The bus, the cartridge and hostTime are globals, so a Console must exist before
 * a helper is called, and insert() or boot() must come before the writes of a case.
 */
#include "gb/cartridge/cartridge.hpp"

#include "tests/gb/console.hpp"
#include "tests/support/host-clock.hpp"
#include "tests/support/state.hpp"

namespace GameBoy {
namespace {

using Writes = std::vector<std::pair<uint16, uint8>>;
// Opens the RAM or the registers at a000 on the mappers that guard them. Cases that leave it out
// show what a closed window reads.
constexpr std::pair<uint16, uint8> Enable = {0x0000, 0x0a};

// Every word of ROM holds the number of its 8 KiB, and every byte of RAM the number of its 4 KiB.
void insert(Console& console, const std::string& mapper, uint romSize = 0x8000, uint ramSize = 0x20000) {
  console.boot(" mapper=" + mapper + "\n  rom size=" + std::to_string(romSize) +
               "\n  ram size=" + std::to_string(ramSize));
  for (uint page = 0; page < romSize >> 13; page++) writeLittle(&cartridge.rom[page << 13], 2, page);
  for (uint offset = 0; offset < cartridge.ram.size(); offset++) cartridge.ram[offset] = offset >> 12;
  // Until this write the boot ROM covers the start of the game.
  bus.write(BOOT, 1);
}

// Little-endian, as insert() stores it. The address must be the start of an 8 KiB half of a
// window, since insert() marks the first two bytes there. One byte would not do: 8 MiB has 1024
// such pages.
uint romPage(uint16 address) { return bus.read(address) | bus.read(address + 1) << 8; }

// Calls the clock's step directly, so neither the processor nor the host's time moves.
void pass(uint seconds) {
  while (seconds--) cartridge.second();
}

TEST(GameBoyCartridge, EveryControllerBanksItsWindows) {
  constexpr uint None = ~0u;
  const struct {
    const char* mapper;
    Writes writes;
    uint lower, upper;  // banks of 16 KiB
    // A bank of 8 KiB spans two marks of 4 KiB, so bank 3 reads 6. HuC1 reads its RAM without
    // Enable but ignores the write, hence 4 beside None.
    uint read;          // at a000
    uint written;       // the bank of 8 KiB that a write there reaches
  } cases[] = {
      {"MBC0", {{0x2000, 5}}, 0, 1, 0, 0},
      {"CAMERA", {{0x2000, 5}}, 0, 1, 0, 0},
      {"MBC1", {{0x2000, 0x20}}, 0, 1, 0xff, None},
      {"MBC1", {{0x1fff, 0x3a}, {0x2000, 2}, {0x4000, 5}}, 0, 0x22, 0, 0},
      {"MBC1", {Enable, {0x2000, 2}, {0x4000, 1}, {0x6000, 1}}, 0x20, 0x22, 2, 1},
      {"MBC1M", {{0x2000, 0x10}, {0x4000, 2}}, 0, 0x20, 0, 0},
      {"MBC1M", {{0x2000, 3}, {0x4000, 3}, {0x6000, 1}}, 0x30, 0x33, 0, 0},
      {"MBC2", {{0x2100, 0x17}, {0x2000, 3}, {0x0100, 0x0a}}, 0, 7, 0xff, None},
      {"MBC2", {Enable, {0x2100, 0x10}}, 0, 1, 0xf0, 0},
      {"MBC3", {Enable, {0x2000, 0xff}, {0x4000, 3}}, 0, 0x7f, 6, 3},
      {"MBC3", {Enable, {0x2000, 0x80}, {0x4000, 4}}, 0, 1, 0xff, None},
      {"MBC5", {Enable, {0x2000, 0}, {0x3000, 3}, {0x4000, 0x1f}}, 0, 0x100, 30, 15},
      {"MBC5", {{0x2fff, 0}}, 0, 0, 0xff, None},
      {"MBC7", {Enable, {0x2000, 0}}, 0, 1, 0xff, None},
      {"MBC7", {{0x2000, 0xc5}}, 0, 0xc5, 0xff, None},
      {"MMM01", {{0x2000, 4}}, 0x1fe, 0x1ff, 0xff, None},
      {"MMM01", {{0x2000, 0x44}, Enable}, 4, 5, 0xff, None},
      {"MMM01", {{0x2000, 4}, Enable, Enable, {0x2000, 6}, {0x4000, 2}}, 4, 10, 4, 2},
      {"HuC1", {{0x2000, 0}, {0x4000, 2}}, 0, 1, 4, None},
      {"HuC1", {Enable, {0x2000, 0x85}, {0x4000, 3}, {0x6000, 1}}, 0, 0x85, 6, 3},
      {"HuC3", {{0x2000, 0}}, 0, 0, 0x01, None},
      {"HuC3", {Enable, {0x2000, 0x85}, {0x4000, 3}}, 0, 0x85, 6, 3},
      {"TAMA", {{0xa000, 0xf6}, {0xa001, 1}, {0xa000, 1}, {0xa001, 2}, {0x2000, 3}}, 0, 0x16, 0xff, None},
  };
  Console console;
  for (auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.mapper << ", case " << &test - cases);
    // At 8 MiB there are 0x200 banks of 16 KiB, so no bank number in the table wraps, and MMM01
    // starts in the last two, 0x1fe and 0x1ff.
    insert(console, test.mapper, 8 << 20);
    for (auto [address, data] : test.writes) bus.write(address, data);

    // The registers must survive a state.
    Bytes saved = Tests::stateOf(cartridge);
    // Resetting in between makes sure that the banks seen below come from the saved state and not
    // from the writes above.
    cartridge.power();
    Tests::restore(cartridge, saved);

    // 2000 is the second half of the first window, so bank 0x20 shows page 0x41 there. The second
    // window is read at its first half, where bank 0x22 shows page 0x44.
    EXPECT_EQ(romPage(0x2000), test.lower * 2 + 1);
    EXPECT_EQ(romPage(0x4000), test.upper * 2);
    EXPECT_EQ(bus.read(0xa000), test.read);
    bus.write(0xa000, 0x4f);
    uint written = None;
    // The first byte of bank b still holds 2b unless the write reached it, and 0x4f is none of
    // those values. MBC2 stores just the low nibble, which still turns the 0 of bank 0 into 0x0f.
    for (uint bank = 0; bank < 16; bank++) written = cartridge.ram[bank << 13] == bank * 2 ? written : bank;
    EXPECT_EQ(written, test.written);
  }
}

// The wrapping of the images stands for the address lines that each size of board leaves out.
TEST(GameBoyCartridge, Mbc1ModeOneLetsTheUpperBitsReachTheFirstWindowAndTheRam) {
  constexpr uint KiB = 1024, MiB = KiB * KiB;
  const struct {
    uint romSize, ramSize;
    Writes writes;
    // A low part of 0 counts as 1, so 0 with upper bits 2 gives 2 << 5 | 1 = 0x41. In mode one the
    // first window shows 0x40. The 64 banks of 1 MiB turn 3 << 5 | 5 = 0x65 into 0x25.
    uint lower, upper;  // banks of 16 KiB
    // With 32 KiB the upper bits choose the RAM bank in mode one, and going back to mode zero
    // returns to bank 0. With 8 KiB there is one bank to wrap to.
    uint ramBank;       // of 8 KiB
  } cases[] = {
      {2 * MiB, 8 * KiB, {{0x2000, 0}, {0x4000, 2}}, 0, 0x41, 0},
      {2 * MiB, 8 * KiB, {{0x2000, 0x20}, {0x4000, 2}, {0x6000, 1}}, 0x40, 0x41, 0},
      {2 * MiB, 8 * KiB, {{0x2000, 0x1f}, {0x4000, 3}, {0x6000, 1}}, 0x60, 0x7f, 0},
      {1 * MiB, 8 * KiB, {{0x2000, 5}, {0x4000, 3}, {0x6000, 1}}, 0x20, 0x25, 0},
      {512 * KiB, 32 * KiB, {{0x2000, 3}, {0x4000, 2}, {0x6000, 1}}, 0, 3, 2},
      {512 * KiB, 32 * KiB, {{0x2000, 3}, {0x4000, 2}, {0x6000, 1}, {0x6000, 0}}, 0, 3, 0},
  };
  Console console;
  for (auto& test : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &test - cases);
    insert(console, "MBC1", test.romSize, test.ramSize);
    console.write({Enable});
    for (auto [address, data] : test.writes) bus.write(address, data);
    EXPECT_EQ(romPage(0x2000), test.lower * 2 + 1);
    EXPECT_EQ(romPage(0x4000), test.upper * 2);
    EXPECT_EQ(bus.read(0xa000), test.ramBank * 2);
    // The write goes one byte past the one just read, to show that both use the same bank: bank 2
    // puts it at 0x4001.
    bus.write(0xa001, 0x5a);
    EXPECT_EQ(cartridge.ram[test.ramBank << 13 | 1], 0x5a);
  }
}

TEST(GameBoyCartridge, BanksWrapByTheSizeOfTheImage) {
  Console console;
  insert(console, "MBC1");
  bus.write(0x2000, 5);
  // 32 KiB holds two banks, so bank 5 wraps to 1, whose first page is 2.
  EXPECT_EQ(romPage(0x4000), 2u);
}

TEST(GameBoyCartridge, Mbc2PacksItsNibbles) {
  Console console;
  insert(console, "MBC2");
  // Nine address bits count, the lowest choosing the nibble: a1fe and b1ff share byte 0x1fe >> 1 =
  // 0xff, the even address taking the low half. The window repeats at b000, but a200 is closed, so
  // the 0x56 must not land in byte 0.
  console.write({Enable, {0xa1fe, 0x12}, {0xb1ff, 0x34}, {0xa200, 0x56}});
  EXPECT_EQ(cartridge.ram[0xff], 0x42);
  EXPECT_EQ(cartridge.ram[0x00], 0x00);
  // The missing upper nibble reads as ones.
  EXPECT_EQ(bus.read(0xb1fe), 0xf2);
  EXPECT_EQ(bus.read(0xa1ff), 0xf4);
  EXPECT_EQ(bus.read(0xa200), 0xff);
}

TEST(GameBoyCartridge, Mbc6BanksHalves) {
  Console console;
  insert(console, "MBC6", 1 << 20);
  console.write(
      {Enable, {0x0400, 5}, {0x0800, 2}, {0x2000, 9}, {0x3000, 4}, {0x2800, 1}, {0x3800, 1}, {0xb001, 0x77}});
  EXPECT_EQ(romPage(0x4000), 9u);
  EXPECT_EQ(romPage(0x6000), 4u);
  EXPECT_EQ(bus.read(0xa000), 5);
  // The RAM window also has two halves with banks of 4 KiB each: a000 shows bank 5, and b001
  // reaches bank 2 at 2 << 12 | 1 = 0x2001.
  EXPECT_EQ(cartridge.ram[0x2001], 0x77);
}

TEST(GameBoyCartridge, TheMotorAndTheTiltSensorReachThePlatform) {
  Console console;
  // The same write with bit 3 set must start the motor on the board that has one and do nothing on
  // the other.
  for (bool fitted : {false, true}) {
    insert(console, fitted ? "MBC5 rumble" : "MBC5");
    bus.write(0x4000, 0x08);
    EXPECT_EQ(console.rumbling, fitted);
  }

  insert(console, "MBC7");
  console.inputs[Input::AxisX] = 0x1234;
  console.inputs[Input::AxisY] = -2;
  // The RAM window of the MBC7 needs the second key at 4000 as well as Enable. The write to a010
  // then latches the tilt.
  console.write({Enable, {0x4000, 0x40}, {0xa010, 0xaa}});
  Bytes registers;
  for (uint index = 2; index < 8; index++) registers.push_back(bus.read(0xa000 | index << 4));
  // Both axes are offset by 0x8000, low byte first: 0x1234 becomes 0x9234, and -2 becomes 0x7ffe.
  EXPECT_EQ(registers, (Bytes{0x34, 0x92, 0xfe, 0x7f, 0x00, 0xff}));
  // This drops the latched tilt, so the high byte of X goes back to that of the centre, 0x8000.
  bus.write(0xa000, 0x55);
  EXPECT_EQ(bus.read(0xa030), 0x80);
  // Closing the first lock also closes the second, so Enable alone does not open the registers
  // again.
  console.write({{0x0000, 0}, Enable});
  EXPECT_EQ(bus.read(0xa030), 0xff);
}

// Seconds, minutes, hours, days low and high of the MBC3, as select 8-12 show them.
void setMbc3(Bytes values) {
  // The RAM must be enabled first, and register 12 stays selected afterwards.
  for (uint index = 0; index < 5; index++) Console::write({{0x4000, 8 + index}, {0xa000, values[index]}});
}

Bytes readMbc3() {
  Bytes values;
  for (uint index = 0; index < 5; index++) {
    bus.write(0x4000, 8 + index);
    values.push_back(bus.read(0xa000));
  }
  return values;
}

// The copy is taken when a 1 follows a 0, so both writes are needed; without them readMbc3()
// returns the copy latched before.
Bytes latchMbc3() {
  Console::write({{0x6000, 0}, {0x6000, 1}});
  return readMbc3();
}

TEST(GameBoyCartridge, Mbc3CountsEmulatedSecondsAndIsReadThroughALatch) {
  Console console;
  insert(console, "MBC3");
  console.write({Enable});
  pass(5);
  // A new clock is halted, so five seconds change nothing. The halt bit itself does not show in
  // register 12.
  EXPECT_EQ(latchMbc3(), (Bytes{0, 0, 0, 0, 0}));

  // Seconds of 75 are out of range and count as 0, so 59 seconds lead to 59 with no carry. Writing
  // 0x01 to the last register also lets the clock run.
  setMbc3({75, 59, 23, 0xff, 0x01});
  pass(59);
  EXPECT_EQ(latchMbc3(), (Bytes{59, 59, 23, 0xff, 0x01}));
  // Four clocks short of a second, so that the next machine cycle must make the processor's own
  // count step the clock.
  cpu.status.clock = ClockRate - 4;
  console.run(4);
  // A second 1 without a 0 between them latches nothing.
  bus.write(0x6000, 1);
  EXPECT_EQ(readMbc3(), (Bytes{59, 59, 23, 0xff, 0x01}));
  // Day 0x1ff wraps to 0 and sets the carry in bit 7.
  EXPECT_EQ(latchMbc3(), (Bytes{0, 0, 0, 0, 0x80}));
}

// A byte goes in by nibbles through registers 4 and 5, then the mode with bit 4 of the index
// through 6, and the rest of the index through 7. The calendar tests pass the leap counter as
// spare, in the upper nibble of that last write.
void tamaCommand(uint mode, uint index, uint8 value, uint8 spare = 0) {
  Console::write({{0xa001, 4}, {0xa000, value}, {0xa001, 5}, {0xa000, value >> 4}});
  Console::write(
      {{0xa001, 6}, {0xa000, mode << 1 | index >> 4}, {0xa001, 7}, {0xa000, spare << 4 | (index & 15)}});
}

// As 0xMMDDhhmm.
uint tamaTime() {
  tamaCommand(2, 6, 0);
  bus.write(0xa001, 0xc);
  uint time = 0;
  // Minutes and hours come with their units first, day and month with their tens first, hence 5
  // before 4 and 7 before 6. A ninth read gives 0.
  for (uint digit : {0, 1, 2, 3, 5, 4, 7, 6}) time |= (bus.read(0xa000) & 15) << 4 * digit;
  EXPECT_EQ(bus.read(0xa000), 0xf0);
  return time;
}

// An hour or a month set past its limit counts on, as a month 14 does from the end of its February.
TEST(GameBoyCartridge, TamaKeepsACalendar) {
  // 24-hour mode, leap counter, the time, the minutes that pass, and the time then.
  const uint cases[][5] = {{1, 0, 0x02282359, 1, 0x02290000},   {1, 1, 0x02282359, 1, 0x03010000},
                           {1, 0, 0x12312359, 1, 0x01010000},   {1, 0, 0x04302359, 1, 0x05010000},
                           {1, 0, 0x00302359, 1, 0x00310000},   {0, 0, 0x06151159, 1, 0x06150000},
                           {0, 0, 0x06151159, 721, 0x06160000}, {1, 0, 0x06152559, 1, 0x06152600},
                           {0, 0, 0x06151259, 1, 0x06151300},   {1, 0, 0x14312359, 1, 0x15010000}};
  Console console;
  for (auto [hours24, leap, before, minutes, after] : cases) {
    insert(console, "TAMA");
    EXPECT_EQ(tamaTime(), 0u) << "the last game's calendar";
    tamaCommand(4, 2, hours24 << 4 | 0xa);
    tamaCommand(4, 2, 0xb, leap);
    tamaCommand(2, 4, byte(before, 0));
    tamaCommand(2, 5, byte(before, 1));
    // Registers 7 to 10 take the units and tens of the day, then of the month. For 0228 the values
    // are 0x87, 0x28, 0x29 and 0x0a.
    for (uint digit = 0; digit < 4; digit++)
      tamaCommand(4, 0, (before >> (16 + 4 * digit)) << 4 | (7 + digit));
    // The calendar must outlive a reset of the cartridge.
    cartridge.power();
    // In 12-hour mode one minute takes 11:59 to 0:00 on the same day, and it takes 721, the other
    // twelve hours included, to reach the next date.
    pass(minutes * 60);
    EXPECT_EQ(tamaTime(), after);
  }
}

// A game reads the calendar a digit at a time. A state taken between two digits goes on with the next.
TEST(GameBoyCartridge, TamaReadsOnFromAState) {
  Console console;
  insert(console, "TAMA");
  tamaCommand(4, 2, 1 << 4 | 0xa);  // 24 hours
  tamaCommand(2, 4, 0x34);
  tamaCommand(2, 5, 0x12);
  for (uint digit : {0, 1, 2, 3}) tamaCommand(4, 0, (0x0615 >> 4 * digit & 15) << 4 | (7 + digit));
  tamaCommand(2, 6, 0);
  bus.write(0xa001, 0xc);
  auto digits = [](uint count) {
    Bytes read;
    while (count--) read.push_back(bus.read(0xa000) & 15);
    return read;
  };
  EXPECT_EQ(digits(2), (Bytes{4, 3}));
  // Two digits have been read, so the state must hold the position as well as the time. Reading on
  // first moves that position, which the restored state has to bring back.
  serializer saved = console.interface().serialize();
  // The hour, then the day and the month, each tens first.
  const Bytes rest{2, 1, 1, 5, 0, 6};
  EXPECT_EQ(digits(6), rest);

  serializer state{saved.data(), saved.size()};
  ASSERT_TRUE(console.interface().unserialize(state));
  EXPECT_EQ(digits(6), rest);
}

// Thursday 29 February 2024, 12:34:56 UTC, in seconds since 1970.
constexpr std::time_t Now = 1'709'210'096;
constexpr uint Day = 86'400;

using Tests::hostTime;

// The board names its clock file as the importer writes it, of the size that it has always written.
constexpr char Mbc3[] = " mapper=MBC3\n  rtc name=rtc.ram size=13";
constexpr char Tama[] = " mapper=TAMA\n  ram name=save.ram size=32\n  rtc name=rtc.ram size=21";

// The stamp is the host's time in seconds, little-endian, after the registers. Five running and
// five latched registers make 18 bytes for the MBC3, and seven make 15 for the TAMA, whatever size
// the manifest gives.
Bytes clockFile(Bytes registers, uint64 stamp) {
  registers.resize(registers.size() + 8);
  writeLittle(&registers[registers.size() - 8], 8, stamp);
  return registers;
}

struct GameBoyClocks : testing::Test {
  GameBoyClocks() { hostTime = Now; }
  // hostTime is shared with the other tests in the program.
  ~GameBoyClocks() override { hostTime = 0; }

  // Switches the console on with this clock file, and off at once.
  Bytes afterLoading(const char* board, const Bytes& file) {
    console.files["rtc.ram"] = file;
    // An empty file here stands for no file at all, which the assignment above would have created.
    if (file.empty()) console.files.erase("rtc.ram");
    console.boot(board);
    // Unloading writes the clock back with the stamp Now, so the result shows what loading added.
    console.interface().unload();
    return console.files["rtc.ram"];
  }

  void switchOffFor(uint64 seconds, const char* board) {
    // The file must be stamped before the host's time moves, or no time would seem to have passed.
    console.interface().unload();
    hostTime += seconds;
    console.boot(board);
  }

  Console console;
};

TEST_F(GameBoyClocks, Mbc3KeepsTimeWhileSwitchedOffUnlessHalted) {
  console.boot(Mbc3);
  console.write({Enable});
  setMbc3({56, 34, 12, 0xff, 0x00});
  pass(4);
  EXPECT_EQ(latchMbc3(), (Bytes{0, 35, 12, 0xff, 0x00}));
  setMbc3({30, 20, 10, 0xff, 0x00});

  switchOffFor(2 * Day + 3600, Mbc3);
  console.write({Enable});
  EXPECT_EQ(readMbc3(), (Bytes{0, 35, 12, 0xff, 0x00})) << "the copy latched before";
  // Day 255 and two more make 257, or 0x101: the low byte is 1 and so is the ninth bit. The extra
  // 3600 seconds give the hour.
  EXPECT_EQ(latchMbc3(), (Bytes{30, 20, 11, 0x01, 0x01}));
  system.power();
  console.write({Enable});
  EXPECT_EQ(latchMbc3(), (Bytes{30, 20, 11, 0x01, 0x01})) << "the clock has a battery of its own";

  bus.write(0x4000, 12);
  // Bit 6 halts the clock, and bit 0 keeps the ninth bit of the day. Neither the three days
  // switched off nor an emulated second may then count.
  bus.write(0xa000, 0x41);
  switchOffFor(3 * Day, Mbc3);
  console.write({Enable});
  EXPECT_EQ(latchMbc3(), (Bytes{30, 20, 11, 0x01, 0x01}));
  pass(1);
  EXPECT_EQ(latchMbc3(), (Bytes{30, 20, 11, 0x01, 0x01}));
  // readMbc3() left register 12 selected, so this clears the halt bit.
  bus.write(0xa000, 0x01);
  pass(1);
  EXPECT_EQ(latchMbc3(), (Bytes{31, 20, 11, 0x01, 0x01}));
}

TEST_F(GameBoyClocks, Mbc3AddsTheHostsSecondsWithItsOwnCarries) {
  const Bytes latched = {1, 2, 3, 4, 0x01};
  const struct {
    Bytes before;
    // Three days and 3661 seconds add one to each of hour, minute and second. Day 0x110 and 300
    // more make 572, which wraps at 512 to 60 and keeps the carry. A stamp later than Now adds
    // nothing, and a halted clock is just stamped afresh.
    uint64 stamp;
    Bytes after;
  } cases[] = {
      {{30, 20, 10, 5, 0x00}, Now - 3 * Day - 3661, {31, 21, 11, 8, 0x00}},
      {{30, 20, 10, 5, 0x40}, Now - 3 * Day - 3661, {30, 20, 10, 5, 0x40}},
      {{30, 59, 23, 0xff, 0x01}, Now - 40, {10, 0, 0, 0, 0x80}},
      {{0, 0, 0, 0x10, 0x81}, Now - 300 * Day, {0, 0, 0, 60, 0x80}},
      {{0, 0, 0, 0, 0x00}, 0, {56, 34, 12, 0x46, 0x81}},  // 19,782 days since 1970
      {{30, 20, 10, 5, 0x00}, Now + Day, {30, 20, 10, 5, 0x00}},
      {{30, 20, 10, 5, 0x00}, ~uint64(0), {30, 20, 10, 5, 0x00}},
  };
  for (auto& [before, stamp, after] : cases) {
    // The running registers come first and the latched ones after them, which must come through
    // unchanged.
    Bytes file = before, expected = after;
    file.insert(file.end(), latched.begin(), latched.end());
    expected.insert(expected.end(), latched.begin(), latched.end());
    EXPECT_EQ(afterLoading(Mbc3, clockFile(file, stamp)), clockFile(expected, Now)) << "stamp " << stamp;
  }
}

TEST_F(GameBoyClocks, TamaAddsTheHostsSecondsToItsCalendar) {
  // Year, month, day, hour, minute, second, then PM, 24-hour mode, the leap counter and the test register.
  const struct {
    // The last byte packs the flags from bit 0 up: 0x5e is 24-hour mode, leap counter 3 and test
    // register 5. A new year takes the counter from 3 to 0, a leap year, which leaves 0x52.
    Bytes before;
    uint64 stamp;
    // An hour past its limit counts on to 255 and then wraps into the next day, so 200 needs 56
    // hours. Month 255 wraps through month 0, both of 31 days, so 62 days lead to month 1 of the
    // same year.
    Bytes after;
  } cases[] = {
      {{99, 12, 31, 23, 59, 59, 0x5e}, Now - 1, {0, 1, 1, 0, 0, 0, 0x52}},
      {{24, 2, 28, 11, 59, 59, 0x01}, Now - 1, {24, 2, 29, 0, 0, 0, 0x00}},
      {{23, 2, 28, 11, 59, 59, 0x05}, Now - 1, {23, 3, 1, 0, 0, 0, 0x04}},
      {{70, 1, 1, 0, 0, 0, 0x0a}, 0, {24, 2, 29, 12, 34, 56, 0x02}},  // the host's own calendar
      {{24, 6, 15, 23, 59, 59, 0x03}, Now - 1, {24, 6, 16, 0, 0, 0, 0x02}},
      {{24, 6, 15, 25, 59, 59, 0x02}, Now - 1, {24, 6, 15, 26, 0, 0, 0x02}},
      {{24, 6, 15, 200, 0, 0, 0x02}, Now - 56 * 3600, {24, 6, 16, 0, 0, 0, 0x02}},
      {{24, 6, 15, 12, 0, 0, 0x01}, Now - 3600, {24, 6, 15, 13, 0, 0, 0x01}},
      {{24, 14, 31, 23, 59, 59, 0x02}, Now - 1, {24, 15, 1, 0, 0, 0, 0x02}},
      {{24, 255, 1, 0, 0, 0, 0x02}, Now - 62 * Day, {24, 1, 1, 0, 0, 0, 0x02}},
      {{24, 13, 1, 0, 0, 0, 0x02}, 0, {57, 10, 14, 12, 34, 56, 0x06}},
      {{24, 6, 15, 12, 0, 0, 0x01}, Now + 1, {24, 6, 15, 12, 0, 0, 0x01}},
  };
  for (auto& [before, stamp, after] : cases) {
    EXPECT_EQ(afterLoading(Tama, clockFile(before, stamp)), clockFile(after, Now)) << "stamp " << stamp;
  }
}

TEST_F(GameBoyClocks, AFileOfAnotherSizeStartsTheClockAsNew) {
  const Bytes mbc3 = clockFile({0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0}, Now), tama = clockFile(Bytes(7), Now);
  // 18 bytes fit the MBC3 and 15 the TAMA. The sizes tried lie around those and include the
  // manifests' own 13 and 21, which are refused too.
  for (uint size : {0u, 13u, 17u, 19u}) EXPECT_EQ(afterLoading(Mbc3, Bytes(size, 0x11)), mbc3) << size;
  for (uint size : {0u, 14u, 16u, 21u}) EXPECT_EQ(afterLoading(Tama, Bytes(size, 0x11)), tama) << size;
  EXPECT_EQ(afterLoading(Mbc3, clockFile({0xff, 60, 24, 2, 0x3e, 99, 99, 99, 0, 0xff}, Now - 1)),
            clockFile({1, 0, 0, 2, 0x00, 0, 0, 0, 0, 0x81}, Now))
      << "values out of range are taken as a game's writes";
}

TEST_F(GameBoyClocks, TamaKeepsTimeWhileSwitchedOff) {
  console.boot(Tama);
  tamaCommand(4, 2, 0x1a);
  tamaCommand(4, 2, 0xb, 0);
  tamaCommand(2, 4, 0x59);
  tamaCommand(2, 5, 0x23);
  for (uint8 digit : {0x87, 0x28, 0x29, 0x0a}) tamaCommand(4, 0, digit);
  EXPECT_EQ(tamaTime(), 0x02282359u);
  // A day leads to 23:59 on 29 February, as the leap counter is 0, and the minute more to 1 March.
  switchOffFor(Day + 60, Tama);
  EXPECT_EQ(tamaTime(), 0x03010000u);
}

TEST(GameBoyCartridge, TamaReachesItsRamByNibbles) {
  Console console;
  insert(console, "TAMA");
  bus.write(0xa001, 0xa);
  EXPECT_EQ(bus.read(0xa000), 0xf1);
  tamaCommand(0, 0x13, 0xa7);
  EXPECT_EQ(cartridge.ram[0x13], 0xa7);
  // Mode 1 fetches the byte that mode 0 stored. Register 12 then shows its low nibble and 13 its
  // high one, under upper bits that read as ones.
  tamaCommand(1, 0x13, 0);
  bus.write(0xa001, 0xc);
  EXPECT_EQ(bus.read(0xa000), 0xf7);
  bus.write(0xa001, 0xd);
  EXPECT_EQ(bus.read(0xa000), 0xfa);
}

TEST(GameBoyCartridge, TheBootRomHidesTheGameUntilItIsSwitchedOff) {
  // The color model maps all of it but leaves 0100-01ff to the game's header, so byte 0x100 of the
  // image shows at 0200. The other model maps the first 256 bytes.
  Bytes boot(2048);
  boot[0x0ff] = 0x11;
  boot[0x100] = 0x22;
  for (auto model : {Console::Model::SuperGameBoy, Console::Model::GameBoyColor}) {
    Console console(boot, model);
    EXPECT_EQ(bus.read(0x00ff), 0x11);
    EXPECT_EQ(bus.read(0x0100), 0xff);
    EXPECT_EQ(bus.read(0x0200), model == Console::Model::GameBoyColor ? 0x22 : 0xff);
    bus.write(BOOT, 0);
    EXPECT_EQ(bus.read(0x00ff), 0xff);
  }
}

TEST(GameBoyCartridge, ShortFilesArePaddedAndSavedWhole) {
  Console console;
  console.files["save.ram"] = {1, 2};
  console.files["rtc.ram"] = {7, 8, 9};
  console.boot("\n  ram name=save.ram size=4\n  rtc name=rtc.ram size=2");
  // Of 16 KiB of 0xff.
  EXPECT_STREQ(cartridge.sha256().data(), "0fbba07a833d4dcfc7024eaf313661a0ba8f80a05c6d29b8801c612e10e60dee");
  // Four bytes of RAM repeat through the window, so a006 is byte 2. The short file was filled up
  // with 0xff, and the clock's longer one is cut to its two bytes.
  bus.write(0xa006, 3);
  console.interface().unload();
  EXPECT_EQ(console.files["save.ram"], (Bytes{1, 2, 3, 0xff}));
  EXPECT_EQ(console.files["rtc.ram"], (Bytes{7, 8}));
}

TEST(GameBoyCartridge, ASaveNeverDestroysAFile) {
  Console console;
  // A RAM without a size, one that shares the ROM's file and one whose name leaves the folder must
  // each write nothing. Comparing the whole map also catches a new file.
  for (std::string ram : {"name=save.ram", "name=game.bin size=16", "name=../save.ram size=16"}) {
    console.files["save.ram"] = console.files["game.bin"] = {1, 2};
    console.boot("\n  rom name=game.bin\n  ram " + ram);
    auto before = console.files;
    console.interface().unload();
    EXPECT_EQ(console.files, before) << ram;
  }
  EXPECT_FALSE(console.load("\n  ram size=0xffffffff"));
}

}  // namespace
}  // namespace GameBoy
