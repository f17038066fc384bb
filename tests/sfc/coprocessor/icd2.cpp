#include <gtest/gtest.h>
#include <random>

#include "gb/memory/memory.hpp"
#include "gb/system/system.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/system/system.hpp"
#include "tests/support/machine.hpp"

namespace Tests {
namespace {

enum : uint { Row = 0x6000, RowSelect, PacketReady, Control, Player1, Packet = 0x7000, RowData = 0x7800 };
enum : uint16 { JOYP = 0xff00, DIV = 0xff04, LCDC = 0xff40, BGP = 0xff47 };

// In the console's clocks, at the usual divisor.
constexpr uint GameBoyLine = 456 * 5;

Folder superGameBoy(const Bytes& bootROM) {
  Folder folder = lorom(built("standins/SGB.sfc/program.rom"),
                        "  icd2\n    map address=00-7d:6000-67ff,7000-7fff\n    rom name=sgb1.boot.rom\n");
  folder["sgb1.boot.rom"] = bootROM;
  return folder;
}

// The test plays both programs: the Game Boy's processor is halted.
struct Icd2 : testing::Test {
  Icd2() {
    m.folders[2]["manifest.tml"] = bytesOf("board\ninformation\n  title:Guest\n");
    m.bootIdle(superGameBoy({0x76}));
  }

  static void lines(std::initializer_list<uint8> levels) {
    for (uint8 level : levels) GameBoy::bus.write(JOYP, level);
  }

  // Sends 16 bytes: a start pulse with both lines low, 128 bits with the lowest of each byte
  // first, then a closing 0 bit. Shorter packets are padded with zeros.
  static void send(Bytes packet) {
    packet.resize(16);
    lines({0x00, 0x30});
    // A 0 bit pulls down one line (0x20), a 1 bit the other (0x10), and both go high (0x30) in
    // between: 0x89 goes out as 0x10, 0x20, 0x20, 0x10, 0x20, 0x20, 0x20, 0x10.
    for (uint index = 0; index < 128; index++)
      lines({uint8(0x20 >> bit(packet[index / 8], index % 8)), 0x30});
    lines({0x20, 0x30});
  }

  Machine m;
};

TEST_F(Icd2, ResetsWithoutEndDoNotStopTime) {
  using SuperFamicom::cpu;
  m.onCpu([&] {
    while (m.frames < 3) {
      for (uint8 data : {0x00, 0x80}) cpu.write(Control, data);
      for (uint cycle = 0; cycle < 50; cycle++) cpu.idle();
    }
    EXPECT_TRUE(cpu.clock() < cpu.Second / 60) << "the clocks were not normalised, and will overflow";
  });
}

TEST_F(Icd2, TheGameBoyGameGivesTheCartridgeItsIdentity) {
  EXPECT_STREQ(m.interface.title().data(), " + Guest");
  EXPECT_EQ(m.interface.sha256().size(), 64u);
  m.interface.cheatSet({"c000=42"});
  EXPECT_EQ(GameBoy::bus.read(0xc000), 0x42);
  EXPECT_EQ(m.read(0x00600f), 0x21);
  EXPECT_EQ(m.read(0x40600f), 0x00);
}

TEST_F(Icd2, TheLoadFailsWithoutAGameOrABootRom) {
  Folder cartridge = superGameBoy({});
  cartridge.erase("sgb1.boot.rom");
  EXPECT_FALSE(m.load(cartridge));
  // The boot ROM is back for this load, so the missing game alone makes it fail.
  m.folders.erase(2);
  EXPECT_FALSE(m.load(superGameBoy({0x76})));
  m.interface.power();
  m.interface.run();
}

TEST_F(Icd2, ControlSetsTheSpeedAndOnlyARisingTopBitResets) {
  const uint divisors[] = {4, 5, 7, 9};
  m.write(Control, 0x80);
  GameBoy::bus.write(0xc000, 0x55);
  for (uint index = 0; index < 4; index++) {
    // The top bit stays set between passes, so the speed changes without a reset and the 0x55
    // survives.
    m.write(Control, 0x80 | index);
    m.run(2);
    GameBoy::bus.write(DIV, 0);
    m.run();
    // DIV counts once every 256 Game Boy clocks. At divisor 5, a frame of 357368 clocks gives
    // 71473 of them, or 279 counts, which eight bits show as 23.
    EXPECT_NEAR(GameBoy::bus.read(DIV), 262 * 1364 / divisors[index] / 256 % 256, 2);
  }
  EXPECT_EQ(GameBoy::bus.read(0xc000), 0x55);
  // Both bytes go to Control: the top bit falls and rises again, and this reset clears the memory.
  m.write(Control, {0x00, 0x81}, 0);
  EXPECT_EQ(GameBoy::bus.read(0xc000), 0x00);
}

TEST_F(Icd2, RowsOfTilesGoRoundTheFourBanks) {
  m.write(Control, 0x81);
  GameBoy::bus.write(0x8012, 0xa0);
  GameBoy::bus.write(0x8013, 0x60);
  GameBoy::bus.write(0x9800 + 32 + 19, 1);
  GameBoy::bus.write(BGP, 0xe4);
  GameBoy::bus.write(LCDC, 0x91);
  auto runTo = [&](uint row) {
    for (uint tries = 0; tries < 1000 && m.read(Row) >> 3 != row; tries++) m.wait(GameBoyLine);
    return m.read(Row);
  };
  // The low bits name the bank being filled. With row 2 in bank 3, the finished row 1 lies in bank
  // 2.
  EXPECT_EQ(runTo(2), 2 << 3 | 3);

  // 20 tiles of 16 bytes fill 320 of the 512; the rest reads 0xff, and byte 513 is the first
  // again.
  Bytes expected(513, 0xff);
  std::fill_n(expected.begin(), 320, 0);
  expected[19 * 16 + 2] = 0xa0;
  expected[19 * 16 + 3] = 0x60;
  expected[512] = 0;
  m.write(RowSelect, 2);
  EXPECT_EQ(m.read(RowData, 513, 0), expected);

  runTo(17);
  m.wait(12 * GameBoyLine);
  EXPECT_EQ(m.read(Row), 0x88 | 2);
  EXPECT_EQ(runTo(0), 3);
}

TEST_F(Icd2, SixtyFourPacketsAreQueuedInOrder) {
  // The 65th finds the queue full and is lost; reading past the end repeats packet 63.
  for (uint number = 0; number < 65; number++) send(pattern(16, number));
  for (uint number = 0; number < 65; number++) {
    EXPECT_EQ(m.read(PacketReady), number < 64);
    EXPECT_EQ(m.read(Packet, 16), pattern(16, std::min(number, 63u)));
  }
}

TEST_F(Icd2, ABitWithoutAStrobeSpoilsItsPacket) {
  // After the start pulse, 0x10 goes to 0x20 without 0x30 in between, so the bits that follow make
  // no packet until a new start pulse.
  lines({0x00, 0x30, 0x10, 0x20, 0x30});
  for (uint count = 0; count < 130; count++) lines({0x20, 0x30});
  EXPECT_EQ(m.read(PacketReady), 0);
  send({1});
  EXPECT_EQ(m.read(PacketReady), 1);
}

TEST_F(Icd2, PlayersTakeTurnsAfterAMultiplayerRequest) {
  m.write(Player1, {0xe1, 0xd2, 0xb4, 0x78});
  const Bytes expected[] = {{0xe1, 0xe1, 0xe1, 0xe1}, {0xe1, 0xd2, 0xe1, 0xd2}, {0xe1, 0xd2, 0xb4, 0x78}};
  for (uint8 request : {0, 1, 2}) {
    send({0x89, request});
    auto select = [](uint8 levels) { return lines({levels}), GameBoy::bus.read(JOYP) & 15; };
    for (uint turn = 0; turn < 4; turn++) {
      // With both lines high, the low four bits show 15 minus the player. 0x20 and 0x10 then give
      // the low and high half of the pad's byte, and a full round moves on to the next player.
      uint player = 15 - select(0x30);
      EXPECT_EQ(player, turn % (1 << request));
      uint pad = select(0x20);
      EXPECT_EQ(select(0x10) << 4 | pad, expected[request][turn]);
    }
  }
}

TEST_F(Icd2, AGameBoyHeldInResetDoesNotHoldUpTheSound) {
  m.run(6);
  EXPECT_NEAR(m.samples.size() / 2, Machine::SampleRate / 10, 200);
}

// A Game Boy game running in the Super Game Boy, with the stand-in firmware.
struct SuperGameBoy : testing::Test {
  SuperGameBoy() {
    m.folders[2] = {{"manifest.tml", bytesOf("board mapper=MBC1\n  rom name=program.rom size=0x8000\n")},
                    {"program.rom", built("programs/gb/scene.gb")}};
    m.boot(superGameBoy(built("standins/SGB.sfc/sgb1.boot.rom")));
    m.run(5);
  }

  // The Game Boy's picture unit ends the supplement, which only the progress follows.
  static uint supplementSize() {
    serializer supplement;
    GameBoy::system.serializeSupplement(supplement);
    return supplement.size();
  }
  static uint endSize() { return supplementSize() + SuperFamicom::system.serializeProgressSize(); }

  Machine m;
};

TEST_F(SuperGameBoy, ARunningGameContinuesFromAStateAndSurvivesAMangledOne) {
  EXPECT_TRUE(m.continuesIdentically());

  // The chip's block is the last of the units' but for the ports', and its Game Boy is nearly all of it.
  constexpr uint BlockSize = 53400;
  std::mt19937 random;
  Bytes state = m.saveState();
  auto units = std::span(state).first(SuperFamicom::system.serializeBaseSize());
  for (uint attempt = 0; attempt < 8; attempt++) {
    // The first pass writes all ones, the later ones random bytes from the default seed, the same
    // on every run. The load must accept them.
    for (uint8& data : units.last(BlockSize)) data = attempt ? random() : 0xff;
    for (uint8& data : std::span(state).last(endSize())) data = attempt ? random() : 0xff;
    ASSERT_TRUE(m.loadState(state));
    m.run();
    m.saveState();
  }
}

// A state of a release that brought the Game Boy's picture unit to the start of a line ends where the
// supplement begins: it still loads, and a state cut inside the supplement does not.
TEST_F(SuperGameBoy, AStateEndingWhereTheSupplementBeginsLoads) {
  Bytes state = m.saveState();
  EXPECT_TRUE(m.loadState(Bytes(state.begin(), state.end() - endSize())));
  EXPECT_FALSE(m.loadState(Bytes(state.begin(), state.end() - endSize() + 1)));
  EXPECT_TRUE(m.loadState(state));
  EXPECT_EQ(m.saveState(), state);
}

}  // namespace
}  // namespace Tests
