/*
 * Checks a BS Memory pack in its slot, as flash, as mask ROM and absent, through reads and writes
 * of a running console. A test fills the folder, boots, and sends three-write commands that change
 * how the flash answers. Whether a write took effect is judged by reading it back.
 */
#include <gtest/gtest.h>

#include "tests/support/machine.hpp"

namespace Tests {
namespace {

const Bytes Image = pattern(0x20000);

struct BsMemory : testing::Test {
  static constexpr uint Base = 0xc00000;
  static constexpr uint8 Program = 0xa0, Finish = 0x70, Reset = 0xf0;

  // The window is larger than the pack.
  void boot() { machine.bootIdle(game("  bsmemory\n    map address=c0-cf:0000-ffff size=0x100000\n")); }

  void insert(const std::string& type) {
    machine.folders[3] =
        game("  rom name=program.rom size=0x20000 type=" + type + "\n", {{"program.rom", Image}});
  }

  void command(uint8 code) {
    machine.write(Base + 0x5555, 0xaa);
    machine.write(Base + 0x2aaa, 0x55);
    machine.write(Base + 0x5555, code);
  }

  // Writes the complement of the byte now there, so that old data can't pass for a successful
  // store, and leaves the new value behind. A step of 0 sends each copy to the same address.
  bool stores(uint offset, uint times = 1) {
    uint8 data = ~machine.read(Base + offset);
    machine.write(Base + offset, Bytes(times, data), 0);
    return machine.read(Base + offset) == data;
  }

  Machine machine;
};

TEST_F(BsMemory, FlashStoresOnlyWhileProgrammingAndItsFileIsLeftAlone) {
  insert("flash");
  boot();
  EXPECT_FALSE(stores(0x10000));
  EXPECT_FALSE(stores(0x1234, 2));
  for (uint8 end : {Finish, Reset}) {
    command(Program);
    EXPECT_TRUE(stores(0x10000));
    EXPECT_TRUE(stores(0xf0001));
    // One write isn't enough at 0x1234, while the same byte sent twice is at 0x4321.
    EXPECT_FALSE(stores(0x1234));
    EXPECT_TRUE(stores(0x4321, 2));
    command(end);
    EXPECT_FALSE(stores(0x10000));
    EXPECT_EQ(machine.read(Base + 0x5555), end == Finish ? 0x80 : Image[0x5555]);
  }
  command(Program);
  machine.interface.reset();
  EXPECT_FALSE(stores(0x10000));
  machine.interface.unload();
  EXPECT_TRUE(machine.written.empty());
}

TEST_F(BsMemory, FlashIdentifiesItselfUntilReset) {
  insert("flash");
  boot();
  machine.write(Base, Bytes{0x38, 0xd0}, 0);
  Bytes expected = {Image[0xfeff], 0x4d, 0, 0x50, 0, 0, 0, 0x2a};
  expected.resize(21);
  // Index 21 is 0xfeff + 21 = 0xff14, the first ROM byte after the 20 identification bytes from
  // 0xff00.
  expected.push_back(Image[0xff14]);
  EXPECT_EQ(machine.read(Base + 0xfeff, 22), expected);
  EXPECT_EQ(machine.read(Base + 1, 2), (Bytes{Image[1], 0x80}));
  command(Reset);
  EXPECT_EQ(machine.read(Base + 0xff00), Image[0xff00]);
  EXPECT_EQ(machine.read(Base + 2), Image[2]);
}

TEST_F(BsMemory, AMaskRomTakesNoCommandsUntilSwappedForFlash) {
  insert("mrom");
  boot();
  command(Program);
  EXPECT_FALSE(stores(0x10000));
  EXPECT_EQ(machine.read(Base + 0x20002), Image[2]);

  insert("flash");
  // The console is still running, so load has slot 3 take the new pack without another boot.
  ASSERT_TRUE(machine.interface.load(3));
  command(Program);
  EXPECT_TRUE(stores(0x10000));
}

TEST_F(BsMemory, AnEmptySlotIsOpenBus) {
  boot();
  machine.run();
  EXPECT_EQ(machine.read(Base), 0xfe);  // the idle loop's last byte
}

}  // namespace
}  // namespace Tests
