// Times are written as their digits in the order of the chips' registers: the units of the seconds first.
#include <gtest/gtest.h>

#include "sfc/cpu/cpu.hpp"
#include "tests/support/host-clock.hpp"
#include "tests/support/machine.hpp"

namespace Tests {
namespace {

using SuperFamicom::cpu;

constexpr char Epson[] = "  epsonrtc\n    map address=00:4840-4842\n    ram name=rtc.ram\n";
constexpr char Sharp[] = "  sharprtc\n    map address=00:2800-2801\n    ram name=rtc.ram\n";
constexpr uint64 Future = ~uint64(0);

// Gives one value per hexadecimal digit, with spaces only for the reader: "2b 3" becomes 2, 11, 3.
Bytes nibbles(const std::string& text) {
  Bytes values;
  for (char digit : text) {
    if (digit != ' ') values.push_back(std::stoi(std::string(1, digit), nullptr, 16));
  }
  return values;
}

// Packs two digits into a byte, the first in the low half, so "95" is stored as 0x59. Digits left
// out are zero, and more than sixteen would run into the stamp, which fills the last eight bytes
// as the host time of the save.
Bytes clockFile(const std::string& digits, uint64 stamp) {
  Bytes file(16);
  uint index = 0;
  for (uint8 value : nibbles(digits)) {
    file[index / 2] |= value << index % 2 * 4;
    index++;
  }
  writeLittle(&file[8], 8, stamp);
  return file;
}

struct Clocks : testing::Test, Machine {
  Clocks() { hostTime = 1'709'210'096; }  // Thursday 29 February 2024, 12:34:56 UTC
  // Unloading stamps the clock file with hostTime, so it has to come before the fixed time is
  // dropped.
  ~Clocks() override {
    interface.unload();
    hostTime = 0;
  }

  // No frame runs between loading and unloading, so any change in the digits comes from the time
  // since the stamp.
  Bytes afterLoading(const char* board, const Bytes& file) {
    EXPECT_TRUE(load(game(board, {{"rtc.ram", file}})));
    interface.unload();
    return folders[1]["rtc.ram"];
  }

  void epsonSend(const std::string& digits) {
    // Dropping and raising the select line makes the chip take the next digit as a command. After
    // it come the number of the first register and then data, with a wait for the ready flag after
    // each digit.
    write(0x4840, {0, 1}, 0);
    for (uint8 value : nibbles(digits)) {
      write(0x4841, value);
      while (!read(0x4842)) continue;
    }
  }

  Bytes epsonRead(char first, uint count) {
    epsonSend({'c', first});
    Bytes values(count);
    for (uint8& value : values) {
      value = read(0x4841);
      while (!read(0x4842)) continue;
    }
    return values;
  }
};

TEST_F(Clocks, TimeSpentSwitchedOffIsCounted) {
  // The stamp lies the given seconds before the fixed host time. In the first case 23:59:59 on 28
  // February 2024 gains a second and becomes midnight on the 29th, with the weekday wrapping from
  // 6 to 0. The Sharp chip has one digit for the month and ends the year with its century: 99a is
  // 2099 and 00b is 2100, which has no leap day.
  struct Case {
    const char* board;
    const char* before;
    uint seconds;
    const char* after;
  };
  Case cases[] = {
      {Epson, "95 95 32 82 20 42 6 204", 1, "00 00 00 92 20 42 0 204"},
      {Epson, "95 95 32 82 20 52 5 204", 1, "00 00 00 10 30 52 6 204"},
      {Epson, "95 95 32 82 20 21 2 204", 86401, "00 00 00 10 30 21 4 204"},
      {Epson, "95 95 15 13 21 99 5 200", 1, "00 00 21 10 10 00 6 200"},     // 11 PM
      {Epson, "95 95 11 13 21 99 5 200", 3601, "00 00 14 13 21 99 5 200"},  // 11 AM
      {Epson, "95 95 32 13 21 99 5 004", 1, "00 00 00 13 21 99 5 004"},     // no calendar
      {Epson, "c0 a0 a0 a0 10 00 0 204", 90061, "d0 01 11 11 10 00 1 204"},
      {Epson, "00 00 00 10 10 00 6 204", 1'709'210'096 - 946'684'800, "65 43 21 92 20 42 4 204"},
      {Sharp, "95 95 32 13 c 99a 4", 1, "00 00 00 10 1 00b 4"},
      {Sharp, "95 95 32 82 2 00b 0", 1, "00 00 00 10 3 00b 0"},
      {Sharp, "95 95 32 82 2 00a 1", 1, "00 00 00 92 2 00a 1"},
      {Sharp, "09 09 09 09 f 00a 1", 1, "00 00 00 10 1 10a 1"},
      {Sharp, "00 00 00 10 1 079 4", 1'709'210'096, "65 43 21 92 2 42a 4"},  // the oldest stamp of all
  };
  for (auto [board, before, seconds, after] : cases) {
    EXPECT_EQ(afterLoading(board, clockFile(before, hostTime - seconds)), clockFile(after, hostTime))
        << before;
  }
}

TEST_F(Clocks, AShortFileIsAbsentAndAFutureStampAddsNothing) {
  EXPECT_EQ(afterLoading(Epson, Bytes(15, 0x11)), clockFile("08", hostTime));
  EXPECT_EQ(afterLoading(Sharp, Bytes(15, 0x11)), clockFile("", hostTime));
  // One second ahead, a value that is negative when taken as signed, and the largest of all: each
  // must keep the digits, even impossible ones, and only renew the stamp.
  for (uint64 stamp : {uint64(hostTime + 1), uint64(1) << 63, Future}) {
    EXPECT_EQ(afterLoading(Epson, clockFile("19 2b 3d 4f 5f 67 e fff", stamp)),
              clockFile("19 2b 3d 4f 5f 67 e fff", hostTime));
  }
}

TEST_F(Clocks, BothCrossALeapDayAtTheirRateWithASaveEveryFrame) {
  bootIdle(game(std::string(Epson).append(Sharp)));
  run();
  // Writing starts at register d and wraps after f, so 204 goes to the last three registers and
  // the seconds follow at register 0.
  epsonSend("3 d 204 95 95 32 82 20 42 3");
  write(0x2801, nibbles("e0 95 95 32 82 2 42a 5 d"), 0);
  // 130 frames last a little over two seconds, which takes 23:59:59 to 00:00:01. A save that lost
  // part of a second would make the clocks late.
  for (uint frame = 0; frame < 130; frame++) {
    run();
    saveState();
  }
  EXPECT_EQ(epsonRead('0', 13), nibbles("10 00 00 92 20 42 4"));
  EXPECT_EQ(read(0x2800, 17, 0), nibbles("f 10 00 00 92 2 42a 3 ff 1"));
  EXPECT_TRUE(continuesIdentically());

  write(0x2801, nibbles("e4"), 0);
  EXPECT_EQ(read(0x2800), 0);
  write(0x2801, 0xd);
  EXPECT_EQ(read(0x2800, 15, 0), nibbles("f 00 00 00 00 0 000 0 f"));
}

TEST_F(Clocks, BothTakeTheHostsLocalTime) {
  bootIdle(game(std::string(Epson).append(Sharp)));
  run();
  std::tm local = {};
  local.tm_year = 124, local.tm_mon = 10, local.tm_mday = 30, local.tm_hour = 23, local.tm_min = 45,
  local.tm_sec = 6;
  // Lets mktime decide on daylight saving, so that the same local time comes out in any time zone.
  local.tm_isdst = -1;
  hostTime = std::mktime(&local);
  interface.rtcSynchronize();
  // In twelve-hour mode the tens digit of the hour adds 4 for PM, so 23 reads as 1 and then 1 + 4
  // = 5.
  EXPECT_EQ(epsonRead('0', 13), nibbles("68 54 15 03 11 42 6"));
  EXPECT_EQ(read(0x2800, 14, 0), nibbles("f 60 54 32 03 b 42a 6"));
}

TEST_F(Clocks, TheEpsonHoldsRoundsFlagsAndMakesTheProgramWait) {
  // The stamp in the future keeps the digits as they are given here: 40 seconds past minute 5.
  bootIdle(game(Epson, {{"rtc.ram", clockFile("04 50 00 10 10 00 0 144", Future)}}));
  run(62);
  EXPECT_EQ(epsonRead('d', 4), nibbles("5 4 4 0")) << "the flag of each second, and the second held back";
  EXPECT_EQ(epsonRead('d', 1), nibbles("1"));
  epsonSend("3 d 8");
  epsonSend("c 0");
  EXPECT_EQ(read(0x4841, 2, 0), nibbles("1 0")) << "the second read comes too soon";
  wait(100);
  EXPECT_EQ(read(0x4841), 4);
  run(60);
  // The clock stood at 41 seconds, so rounding moves minute 5 to 6 and the seconds start again.
  EXPECT_EQ(epsonRead('0', 3), nibbles("10 6")) << "rounded up as the next second began";
}

}  // namespace
}  // namespace Tests
