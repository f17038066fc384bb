/*
 * Tests how the bus maps addresses to handlers, mostly on a Bus of its own and at the end through
 * the cheats of a whole machine. The fixture's readers note their tag and offset in hit, and probe
 * clears hit before it reads, so {0, 0} means that none of them was reached and tags start at 1.
 * The results are held against a table of cases, a flat model and, for pages lent by a pager, the
 * pointers that readable gives.
 */
#include "sfc/memory/bus.hpp"

#include <gtest/gtest.h>
#include <random>

#include "tests/support/machine.hpp"

namespace Tests {
namespace {

using namespace SuperFamicom;

// Maps handlers that report who was reached, and at which offset.
struct BusMap : testing::Test {
  using Hit = std::pair<uint, uint>;

  bool map(uint tag, const string& addresses, uint size = 0, uint base = 0, uint mask = 0) {
    auto reader = [this, tag](uint24 offset, uint8 data) {
      hit = {tag, offset};
      return data;
    };
    return bus->map(
        reader, [](uint24, uint8) {}, addresses, size, base, mask);
  }

  Hit probe(uint address) {
    hit = {};
    bus->read(address, 0);
    return hit;
  }

  BusMap() { bus->reset(); }

  std::unique_ptr<Bus> bus = std::make_unique<Bus>();
  Hit hit;
};

// Masked address lines are dropped and the rest close up, then an offset past the end is folded
// back. With size 0x180000 and mask 0x8000, 0x3fffff closes up to 0x1fffff; taking off 0x100000
// moves base there and leaves a size of 0x80000, and taking off 0x80000 leaves 0x7ffff, so the
// result is 0x17ffff. A size other than 0 must be above base, or the unsigned difference becomes 0
// or wraps.
uint naiveOffset(uint address, uint size, uint base, uint mask) {
  uint offset = 0;
  for (uint line = 24; line--;) {
    if (!bit(mask, line)) offset = offset << 1 | bit(address, line);
  }
  if (!size) return offset;
  size -= base;
  for (uint line = 1 << 23; offset >= size; line >>= 1) {
    if (!(offset & line)) continue;
    offset -= line;
    if (size > line) size -= line, base += line;
  }
  return base + offset;
}

// The last two cases fit a base that is itself mirrored first: in 0x8000 bytes, 0xc000 counts as
// 0x4000, and 0xffff lands 0x3fff above it.
TEST_F(BusMap, MasksAndMirrorsGiveTheOffset) {
  struct {
    uint address, size, base, mask, offset;
  } cases[] = {
      {0x808000, 0x100000, 0, 0x8000, 0},
      {0x701234, 0x8000, 0, 0x8000, 0x1234},
      {0x3fffff, 0x180000, 0, 0x8000, 0x17ffff},
      {0xc01234, 0x180000, 0, 0, 0x1234},
      {0x306000, 0x2000, 0, 0xe000, 0},
      {0x212140, 0, 0, 0, 0x212140},
      {0x001234, 0x8000, 0x8000, 0, 0x1234},
      {0x00ffff, 0x8000, 0xc000, 0, 0x7fff},  // a base past the end
  };
  for (auto& c : cases) {
    map(1, "00-ff:0000-ffff", c.size, c.base, c.mask);
    EXPECT_EQ(probe(c.address), Hit(1, c.offset)) << std::hex << c.address;
  }
}

TEST_F(BusMap, OverlappingMapsResolveAsAFlatTableWould) {
  constexpr uint Banks = 4;
  std::vector<Hit> model(Banks << 16);
  std::mt19937 draw(1);
  for (uint tag = 1; tag <= 300; tag++) {
    auto range = [&](uint limit) { return std::minmax({uint(draw() % limit), uint(draw() % limit)}); };
    auto [firstBank, lastBank] = range(Banks);
    auto [first, last] = range(0x10000);
    if (draw() & 1) first &= ~0xff, last |= 0xff;
    uint size = draw() % 0x30000 & (draw() & 1 ? ~0xff : ~0);
    // base stays below size, as naiveOffset needs. A size of 0 means no mirrors and must not reach
    // the modulo.
    uint base = size ? draw() % size & (draw() & 1 ? ~0xff : ~0) : 0;
    uint mask = draw() & draw() & (draw() & 1 ? 0x3ff00 : 0x3ffff);
    bool unmap = tag % 7 == 0;

    string text{hex(firstBank), "-", hex(lastBank), ":", hex(first), "-", hex(last)};
    unmap ? bus->unmap(text) : void(map(tag, text, size, base, mask));
    for (uint bank = firstBank; bank <= lastBank; bank++) {
      for (uint address = bank << 16 | first; address <= (bank << 16 | last); address++) {
        model[address] = unmap ? Hit() : Hit(tag, naiveOffset(address, size, base, mask));
      }
    }
    // The start moves with the tag, so 61 rounds in a row probe nearly every address, also those
    // that the latest map should have left alone.
    for (uint address = tag; address < model.size(); address += 61) ASSERT_EQ(probe(address), model[address]);
  }
}

TEST_F(BusMap, AddressTextsAreReadLeniently) {
  // A range that runs backwards maps nothing, and a bank without addresses means address 0 alone.
  // Numbers that are too high are cut to the last bank or address, and a range that starts too
  // high is ignored; neither may wrap round to bank 0.
  map(1, "01,03-02,$04");
  map(2, "fe-1ff:fffe-1ffff");
  map(3, "100:0000-ffff");
  EXPECT_EQ(probe(0x010000).first, 1);
  EXPECT_EQ(probe(0x010001).first, 0);
  EXPECT_EQ(probe(0x020000).first, 0);
  EXPECT_EQ(probe(0x040000).first, 1);
  EXPECT_EQ(probe(0xffffff).first, 2);
  EXPECT_EQ(probe(0xff0000).first, 0);
  EXPECT_EQ(probe(0x000000).first, 0);
}

TEST_F(BusMap, AnIdIsFreeOnlyWhenItsLastAddressIsGone) {
  map(1, "00-ff:0000-ffff");
  // Each map names its address twice, which must not keep the id in use after the unmap below.
  // With tag 1 there are then 255 ids taken, and the next map is refused.
  for (uint tag = 2; tag <= 255; tag++) ASSERT_TRUE(map(tag, {"00:", hex(tag), ",", hex(tag)}));
  EXPECT_FALSE(map(256, "00:0002"));
  EXPECT_EQ(probe(2).first, 2);
  EXPECT_EQ(probe(0x123456).first, 1);
  bus->unmap("00:0002");
  EXPECT_TRUE(map(256, "00:0002"));
}

TEST_F(BusMap, APagerLendsAPageFromItsFirstReadUntilTheBusReclaimsIt) {
  std::array<uint8, 0x400> first{}, second{}, plain{};
  uint8* shown = first.data();
  auto pager = [&](uint24 offset) { return shown ? shown + offset : nullptr; };
  bus->map([](uint24, uint8 data) { return data; }, [](uint24, uint8) {}, "00-01:0000-ffff", 0x400, 0, 0,
           pager);
  map(1, "00:2180");
  EXPECT_EQ(bus->readable(0x000105), nullptr) << "not read yet";
  // The pager is asked only when a page is read, so each page is read once before readable is
  // tried. 2180 has a handler of its own, which divides its page.
  for (uint address : {0x000100, 0x010310, 0x000380, 0x002181, 0x004305}) bus->read(address, 0);
  EXPECT_EQ(bus->readable(0x000105), &first[0x105]);
  EXPECT_EQ(bus->readable(0x010305), &first[0x305]) << "a mirror";
  EXPECT_EQ(bus->readable(0x000205), nullptr) << "a page not read";
  EXPECT_EQ(bus->readable(0x002181), nullptr) << "a divided page";
  EXPECT_EQ(bus->readable(0x004305), nullptr) << "the S-CPU's own registers";
  EXPECT_EQ(bus->writable(0x000105), nullptr);

  // A lent page that plain memory takes over stays plain.
  bus->mapMemory(plain, false, "00:0300-03ff", plain.size());
  shown = second.data();
  EXPECT_EQ(bus->readable(0x000105), &first[0x105]) << "until reclaimed";
  bus->reclaim();
  EXPECT_EQ(bus->readable(0x000105), nullptr);
  EXPECT_EQ(bus->readable(0x010305), nullptr);
  EXPECT_EQ(bus->readable(0x000305), &plain[0x305]);
  bus->read(0x000100, 0);
  EXPECT_EQ(bus->readable(0x000105), &second[0x105]);

  shown = nullptr;
  bus->reclaim();
  bus->read(0x000100, 0);
  EXPECT_EQ(bus->readable(0x000105), nullptr) << "refused";
  EXPECT_EQ(probe(0x002180).first, 1);
}

TEST(Bus, CheatsNameWorkRamByItsOwnBank) {
  Machine machine;
  machine.bootIdle();
  machine.write(0x10, Bytes{1, 2, 3});
  // Bank 00 does not name work RAM here, so the second code leaves the 2 alone. The third compares
  // the old value first: 04 does not match, but 03 does and gives 88.
  machine.interface.cheatSet({"7e0010=55", "000011=66", "7e0012=04?77+7e0012=03?88"});
  EXPECT_EQ(machine.read(0x800010, 3), (Bytes{0x55, 2, 0x88}));
}

// Codes meet the reads of pages that were read in place before they came, and once they are gone the pages
// are read in place again.
TEST(Bus, CheatsReachPagesThatWereReadInPlace) {
  Bytes rom(0x8000);
  rom[0x10] = 0x21;
  Machine machine;
  machine.bootIdle(lorom(rom));
  machine.write(0x10, Bytes{1, 2});
  ASSERT_EQ(machine.read(0x808010, 1), Bytes{0x21});
  ASSERT_NE(bus.readable(0x808010), nullptr);
  ASSERT_NE(bus.readable(0x7e0010), nullptr);

  machine.interface.cheatSet({"7e0010=55", "808010=66"});
  EXPECT_EQ(machine.read(0x10, 2), (Bytes{0x55, 2}));
  EXPECT_EQ(machine.read(0x808010, 1), Bytes{0x66});
  machine.write(0x11, 9);

  machine.interface.cheatSet({});
  // The code altered what was read, not RAM: the 1 is still there, and the 9 written meanwhile has
  // arrived.
  EXPECT_EQ(machine.read(0x10, 2), (Bytes{1, 9}));
  EXPECT_EQ(machine.read(0x808010, 1), Bytes{0x21});
  EXPECT_NE(bus.readable(0x808010), nullptr);
  EXPECT_NE(bus.readable(0x7e0010), nullptr);
}

}  // namespace
}  // namespace Tests
