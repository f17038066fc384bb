/*
 * Runs small test programs on the NEC DSP in its two models and compares their answers with
 * dspSum. The helpers join a board description to the firmware files of one program. The fixture
 * is itself the Machine, so the tests boot, read and write directly.
 */
#include "sfc/coprocessor/necdsp/necdsp.hpp"

#include <algorithm>
#include <gtest/gtest.h>

#include "kesl/hash/sha256.hpp"
#include "sfc/cpu/cpu.hpp"
#include "tests/sfc/coprocessor/firmware/answers.hpp"
#include "tests/support/machine.hpp"

namespace Tests {
namespace {

using SuperFamicom::necdsp;

// The appended lines are indented as children of the necdsp node, so the board text must end
// inside that node.
Folder withFirmware(const std::string& name, const std::string& board) {
  Folder folder =
      lorom(program("sfc/coprocessor/necdsp"), board + "    prom name=p.rom\n    drom name=d.rom\n");
  folder["p.rom"] = built("programs/firmware/" + name + ".program.rom");
  folder["d.rom"] = built("programs/firmware/" + name + ".data.rom");
  return folder;
}

Folder dsp1(const std::string& attributes = "model=uPD7725",
            const std::string& ram = "name=dsp.ram volatile") {
  return withFirmware("dsp1b", "  necdsp " + attributes +
                                   "\n    map address=20-3f,a0-bf:8000-ffff mask=0x3fff\n" + "    dram " +
                                   ram + "\n");
}

Folder st010() {
  return withFirmware("st010", R"(  ram name=save.ram size=0x800
  necdsp model=uPD96050 frequency=11000000
    map address=60-67,e0-e7:0000-3fff
    dram name=save.ram size=0x1000
      map address=68-6f,e8-ef:0000-7fff mask=0x8000
)");
}

struct NecDsp : testing::Test, Machine {};

TEST_F(NecDsp, AProgramGetsItsAnswersWhileStatesAreTaken) {
  boot(dsp1());
  run(1);
  EXPECT_TRUE(continuesIdentically(1));
  run(2);
  for (uint gain = 0; gain < 256; gain++) ASSERT_EQ(ram16(0x200 + 2 * gain), dspSum(gain * 0x101)) << gain;
  interface.unload();
  EXPECT_TRUE(written.empty());
}

TEST_F(NecDsp, TheManifestSetsThePaceWithinBounds) {
  constexpr uint Instructions = 5 + 256 * 4 + 2;
  // 0x1004c4b40 is 5000000 plus 2 to the 32nd, and the low 32 bits count. 0 means the default,
  // while 1 and 4000000000 are held to 250 kHz and 100 MHz.
  std::pair<const char*, double> cases[] = {
      {"model=uPD7725", 8e6},          {"frequency=0", 8e6},
      {"frequency=0x1004c4b40", 5e6},  {"frequency=1", 250e3},
      {"frequency=4000000000", 100e6},
  };
  for (auto [attribute, frequency] : cases) {
    SCOPED_TRACE(attribute);
    bootIdle(dsp1(attribute));
    wait(200);
    // Low byte first, so the chip gets 0x4000. Bit 7 of the status at c000 stays clear until the
    // answer is there.
    write(0x208000, {0x00, 0x40}, 0);
    uint polls = 0;
    onCpu([&] {
      while (!bit(SuperFamicom::cpu.read(0x20c000), 7)) polls++;
    });
    // A poll takes 8 clocks, and refresh takes 40 of a line's 1364.
    double expected = Instructions / frequency * 21'477'272 / 8 * 1324 / 1364;
    // At 8 MHz the 1031 instructions take about 129 microseconds, or 336 polls.
    EXPECT_NEAR(polls, expected, 8 + expected / 500);
    EXPECT_EQ(read16(0x208000), dspSum(0x4000));
  }
}

TEST_F(NecDsp, TheSt010sRamIsSharedAndIsTheBatterySave) {
  Folder folder = st010();
  Bytes saved = folder["save.ram"] = pattern(0x1000);
  bootIdle(folder);
  EXPECT_EQ(read(0x680000, 0x1000), saved);
  write(0xef7fff, saved[0xfff] = 0x5a);

  write(0x600000, {0x34, 0x92}, 0);
  wait(2400);
  EXPECT_EQ(read16(0x68001e), dspSum(int16(0x9234)));
  EXPECT_EQ(read(0x600001), 0x80);
  // The program has worked in the first bytes, so they are taken over before the whole file is
  // compared.
  std::ranges::copy(read(0x680000, 32), saved.begin());
  interface.reset();
  interface.unload();
  EXPECT_EQ(folders[1]["save.ram"], saved);
}

TEST_F(NecDsp, TheModelDecidesHowMuchIsReadSavedAndHashed) {
  for (bool larger : {true, false}) {
    // The lower-case spelling gets the smaller chip's sizes. The files are longer than either
    // model needs, so the model alone sets how much is used.
    Folder folder = dsp1(larger ? "model=uPD96050" : "model=upd96050", "name=dsp.ram");
    folder["p.rom"] = pattern(0x10000, 1);
    folder["d.rom"] = pattern(0x10000, 2);
    if (larger) folder["dsp.ram"] = pattern(0x10000, 3);
    ASSERT_TRUE(load(folder));
    Hash::SHA256 sha256;
    sha256.input(folder["program.rom"].data(), folder["program.rom"].size());
    sha256.input(folder["p.rom"].data(), larger ? 49152 : 6144);
    sha256.input(folder["d.rom"].data(), larger ? 4096 : 2048);
    EXPECT_STREQ(interface.sha256().data(), sha256.digest().data());
    // Word 2047 is the last of the larger chip's RAM. The second pass has no save file, and
    // nothing of the first may remain there.
    EXPECT_EQ(necdsp.dataRAM[2047] != 0, larger);
    interface.unload();
    EXPECT_EQ(folders[1]["dsp.ram"], larger ? pattern(4096, 3) : Bytes(512));

    folder.erase(larger ? "p.rom" : "d.rom");
    EXPECT_FALSE(load(folder));
  }
}

}  // namespace
}  // namespace Tests
