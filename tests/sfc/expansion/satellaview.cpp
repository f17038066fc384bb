/*
 * Checks the Satellaview's registers on an idle machine: which of them give back a written value,
 * and the time stream at 2192. The register test reads the bus directly with EE already on it, so
 * that a register that does not answer shows as EE.
 */
#include <ctime>
#include <gtest/gtest.h>

#include "sfc/memory/bus.hpp"
#include "tests/support/machine.hpp"
#include "tests/support/temporary-folder.hpp"

namespace Tests {
namespace {

namespace ID = SuperFamicom::ID;

struct Satellaview : testing::Test {
  Satellaview() {
    machine.interface.connect(ID::Port::Expansion, ID::Device::Satellaview);
    machine.bootIdle();
  }

  // With EE on the bus before it.
  uint8 read(uint address) { return SuperFamicom::bus.read(address, 0xee); }

  Machine machine;
};

TEST_F(Satellaview, OnlySomeRegistersAreStoredAndReadBack) {
  machine.write(0x802188, Bytes(24, 0x1f));
  Bytes window;
  for (uint address = 0x2188; address <= 0x219f; address++) window.push_back(read(address));
  // 2193 comes back without bits 2 and 3, so 1f reads as 13.
  EXPECT_EQ(window, (Bytes{0x1f, 0x1f, 0x1f, 0xee, 0x1f, 0xee, 0xf1, 0x00, 0x80, 0xee, 0x00, 0x13,
                           0x1f, 0xee, 0x00, 0x1f, 0xee, 0x1f, 0xee, 0xee, 0xee, 0xee, 0xee, 0xee}));

  machine.interface.connect(ID::Port::Expansion, ID::Device::None);
  EXPECT_EQ(read(0x2188), 0xee);
}

TEST_F(Satellaview, TheStreamRepeatsTheLocalTimeEvery18Bytes) {
  ScopedVariable zone{"TZ", "JST-9"};
  tzset();
  auto packet = [](std::time_t time) {
    Bytes bytes(18);
    bytes[5] = bytes[6] = 1;
    bytes[10] = time % 60;
    bytes[11] = time / 60 % 60;
    bytes[12] = (time / 3600 + 9) % 24;
    return bytes;
  };
  // These seven reads leave the stream in the middle of a packet; the write to 2191 must take it
  // back to the first byte.
  machine.read(0x2192, 7, 0);
  machine.write(0x2191, 0);
  for (uint round = 0; round < 2; round++) {
    Bytes before = packet(std::time(nullptr));
    Bytes received = machine.read(0x2192, 18, 0);
    // The second may turn during the reads, so the time after them is accepted as well.
    if (received != before) {
      EXPECT_EQ(received, packet(std::time(nullptr)));
    }
  }
}

}  // namespace
}  // namespace Tests
