/*
 * Drives the registers from 7ff0 to 7ff7 and compares the chip's RAM with a copy updated by hand.
 * They reach an object's four bytes and its two extra bits. 7ff5 picks the table and 7ff6 the
 * object, so both must be set first.
 */
#include "sfc/coprocessor/obc1/obc1.hpp"

#include <gtest/gtest.h>

#include "tests/support/machine.hpp"
#include "tests/support/state.hpp"

namespace Tests {
namespace {

// The board's own RAM, of the same name, lies under the chip.
Folder board(const std::string& size, const Bytes& save) {
  return game(
      "  ram name=save.ram size=0x2000\n"
      "  obc1\n    map address=00-3f,80-bf:6000-7fff mask=0xe000\n    ram name=save.ram size=" +
          size + "\n",
      {{"save.ram", save}});
}

TEST(Obc1, ItsRegistersReachAnObjectsBytesAndBitsAndAreSavedWithThem) {
  Bytes expected = pattern(0x2000);
  expected[0x1ff5] = 0xfe;
  expected[0x1ff6] = 0xff;
  expected[0x1e1f] = expected[0x1a01] = 0xa1;
  Machine machine;
  machine.bootIdle(board("0x2000", expected));

  // Power-on takes up object 127 of the table at 1C00.
  EXPECT_EQ(machine.read(0x7ff0, 4), Bytes(&expected[0x1dfc], &expected[0x1e00]));
  // Object 127 has its bits at 1e00 + 127 / 4 = 1e1f, shifted by 6. Of fd the low two bits count,
  // so a1 becomes 61.
  machine.write(0x7ff4, 0xfd);
  expected[0x1e1f] = 0x61;

  machine.write(0xbf7ff5, Bytes{expected[0x1ff5] = 1, expected[0x1ff6] = 5, expected[0x1ff7] = 7});
  machine.loadState(machine.saveState());
  machine.write(0x7ff2, expected[0x1816] = 0x42);
  machine.write(0x7ff4, 3);
  // Object 5 of the table at 1800 has its bits at 1a01, shifted by 2: a1 with 3 put there is ad.
  expected[0x1a01] = 0xad;
  EXPECT_EQ(machine.read(0x7ff4, 4), (Bytes{0xad, 1, 5, 7}));

  machine.interface.unload();
  EXPECT_EQ(machine.folders[1]["save.ram"], expected);
}

TEST(Obc1, ASmallRamMirrorsAndSpoiltRegistersStayInsideTheTables) {
  Machine machine;
  machine.bootIdle(board("0x800", {}));
  Bytes state = stateOf(SuperFamicom::obc1);
  // All ones must still mean object 127, whose bits at 1e1f fall on 61f in a RAM of 0x800 bytes.
  std::fill(state.end() - 6, state.end(), 0xff);
  restore(SuperFamicom::obc1, state);
  machine.write(0x7ff4, 2);
  EXPECT_EQ(machine.read(0x661f), 0x80);

  machine.bootIdle(board("0", {}));
  machine.write(0x7ff3, Bytes{1, 2});
  EXPECT_EQ(machine.read(0x7ff3), 0xfe);  // the idle loop's last byte
}

}  // namespace
}  // namespace Tests
