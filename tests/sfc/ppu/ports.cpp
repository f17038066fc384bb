#include <gtest/gtest.h>
#include <map>
#include <set>

#include "tests/sfc/ppu/console.hpp"

namespace Tests {
namespace {

using SuperFamicom::cpu;

struct PpuPorts : testing::Test, PpuConsole {
  uint16 peekVram(uint16 address) {
    write(VMAIN, 0x80);
    write16(VMADDL, address);
    return read16(VMDATALREAD);
  }

  void pokeVram(uint16 address, uint16 data) {
    write(VMAIN, 0x80);
    write16(VMADDL, address);
    write16(VMDATAL, data);
  }

  Bytes peekOam(uint address, uint count) {
    write16(OAMADDL, address / 2);
    return read(OAMDATAREAD, count, 0);
  }

  uint16 peekCgram(uint8 address) {
    write(CGADD, address);
    return readLittle(read(CGDATAREAD, 2, 0).data(), 2) & 0x7fff;
  }

  uint16 counter(uint port) { return readLittle(read(port, 2, 0).data(), 2) & 0x1ff; }
};

TEST_F(PpuPorts, TheVramAddressIsSteppedAndRemapped) {
  struct Case {
    uint8 vmain;
    uint16 address, first, second;
  };
  for (auto [vmain, address, first, second] : {Case{0x80, 0xffff, 0x7fff, 0x0000},
                                               {0x81, 0x1000, 0x1000, 0x1020},
                                               {0x82, 0x1100, 0x1100, 0x1180},
                                               {0x83, 0x1200, 0x1200, 0x1280},
                                               {0x84, 0x21a3, 0x211d, 0x2125},
                                               {0x88, 0x2343, 0x221d, 0x2225},
                                               {0x8c, 0x2683, 0x241d, 0x2425}}) {
    write(VMAIN, vmain);
    write16(VMADDL, address);
    write16(VMDATAL, 0x1100 + vmain);
    write16(VMDATAL, 0x2200 + vmain);
    EXPECT_EQ(peekVram(first), 0x1100 + vmain);
    EXPECT_EQ(peekVram(second), 0x2200 + vmain);
  }
}

// Channel 0 sends 2 KiB of work RAM to VMDATAL or VMDATAH. Each byte goes to the word that the address
// points at when it is written, and the address steps after the byte that VMAIN names.
struct VramStream {
  static constexpr uint Length = 0x800;
  static constexpr uint16 Start = 0x3000;

  static uint8 source(uint index) { return index % 2 ? 0x40 + index / 256 : index / 2 % 200; }

  uint8 vmain;
  uint8 control;
  uint8 port;

  bool decrements() const { return bit(control, 4); }
  bool high(uint index) const { return port + (control % 8 == 1 ? index % 2 : 0) == byte(VMDATAH, 0); }
  bool steps(uint index) const { return high(index) == bit(vmain, 7); }

  // The word address at which a byte lands, or the one after the stream.
  uint16 target(uint index) const {
    uint16 address = Start;
    for (uint before = 0; before < index; before++) address += steps(before);
    return address;
  }
};

TEST_F(PpuPorts, DmaIntoVramIsLostWhileThePictureIsDrawnButStepsTheAddress) {
  constexpr uint8 Fill = 0xee;
  Bytes data(VramStream::Length);
  for (uint index = 0; index < data.size(); index++) data[index] = VramStream::source(index);
  write(0x7e2000, data);
  write(0x7e1fff, Fill);

  // Each byte takes 8 clocks, and each line 40 more for the refresh of work RAM.
  auto bytesIn = [](uint clocks, uint lines) { return (clocks - 40 * lines) / 8; };
  struct Case {
    VramStream stream;
    uint line;
    bool hdmaBlanksLine100;
    bool overscan;
    uint firstLanded;
  };
  for (auto [stream, line, hdmaBlanks, overscan, firstLanded] :
       {Case{{0x80, 1, 0x18}, 50, false, false, VramStream::Length},
        {{0x00, 1, 0x18}, 222, false, false, bytesIn(3 * 1364, 3)},
        {{0x80, 0, 0x19}, 222, false, false, bytesIn(3 * 1364, 3)},
        {{0x80, 1, 0x18}, 237, false, true, bytesIn(3 * 1364, 3)},
        {{0x80, 1, 0x18}, 97, true, false, bytesIn(3 * 1364 + 1104, 4)},
        {{0x80, 0x11, 0x18}, 230, false, false, 0},
        {{0x80, 0x11, 0x18}, 242, false, false, 0},
        {{0x00, 0, 0x18}, 245, false, false, 0}}) {
    auto dma = [&, port = stream.port](uint8 control, uint source) {
      write(0x4300, Bytes{control, port, byte(source, 0), byte(source, 1), 0x7e, 0x00, 0x08});
      write(0x420b, 1);
    };
    write(INIDISP, 0x80);
    write(SETINI, overscan ? 0x04 : 0x00);
    write(VMAIN, stream.vmain);
    write16(VMADDL, VramStream::Start);
    dma(0x09, 0x1fff);  // the same byte all over, in forced blank
    write16(VMADDL, VramStream::Start);
    if (hdmaBlanks) {
      write(0x7e1000, Bytes{100, 0x0f, 1, 0x8f, 0});
      write(0x4310, Bytes{0x00, byte(INIDISP, 0), 0x00, 0x10, 0x7e});
      write(0x420c, 0x02);
    }
    write(INIDISP, 0x0f);
    seek(line);
    dma(stream.control, stream.decrements() ? 0x2000 + VramStream::Length - 1 : 0x2000);
    seek(240);
    write(0x420c, 0);
    write(VMAIN, 0x80);
    write16(VMDATAL, 0xbeef);  // at the address that the stream left

    write(INIDISP, 0x80);
    uint landed = VramStream::Length;
    uint16 end = stream.target(VramStream::Length);
    for (uint index = 0; index < VramStream::Length; index++) {
      if (stream.target(index) == end) continue;
      uint8 sent = data[stream.decrements() ? VramStream::Length - 1 - index : index];
      uint8 found = byte(peekVram(stream.target(index)), stream.high(index));
      if (found == sent && landed == VramStream::Length) landed = index;
      EXPECT_EQ(found, index < landed ? Fill : sent) << line << " " << index;
    }
    EXPECT_EQ(peekVram(end), 0xbeef) << line;
    EXPECT_NEAR(landed, firstLanded, 24) << line;
  }
}

// Up to line 239 a line's fetches go on in the vertical blank as well, and what the last of them found stays
// in the state. A DMA into video RAM there, whenever it meets the fetches of a layer or of an object, leaves
// the machine as writes through the bus, byte by byte, would; a cheat keeps the S-CPU on the bus.
TEST(PpuVramStream, MeetsTheFetchesInTheBlankAsTheBusWould) {
  auto stateAfter = [](uint16 target, uint line, uint clocks, bool cheat) {
    PpuConsole console;
    if (cheat) console.interface.cheatSet({"7f0000=00"});
    Bytes data(64);
    for (uint index = 0; index < data.size(); index++) data[index] = 0x11 + 7 * index;
    console.write(0x7e2000, data);
    console.write(OBSEL, 0xa0);  // objects of 32 and 64 dots, their tiles from word 0
    console.write(INIDISP, 0x80);
    console.write(VMAIN, 0x80);
    console.write16(VMADDL, 0x1800);  // BG1's map, all of it tile 0
    console.write(0x7e1fff, 0);
    console.write(0x4300, Bytes{0x09, 0x18, 0xff, 0x1f, 0x7e, 0x00, 0x08});
    console.write(0x420b, 1);
    console.write(BG1SC, 0x18);
    console.write(BG12NBA, 0x02);  // and its tiles from word 0x2000
    console.write16(OAMADDL, 0);
    console.write(OAMDATA, Bytes{100, 215, 0, 0x30}, 0);  // down to line 279, so fetched in the blank
    console.write16(OAMADDL, 0x100);
    console.write(OAMDATA, 0x02);  // large
    console.write(TM, 0x11);
    console.write(INIDISP, 0x0f);
    console.write16(VMADDL, target);
    console.seek(line, clocks);
    console.write(0x4300, Bytes{0x01, 0x18, 0x00, 0x20, 0x7e, byte(data.size(), 0), 0x00});
    console.write(0x420b, 1);
    console.seek(242);
    return console.saveState();
  };
  for (uint16 target : {0x0300, 0x2000}) {
    for (uint line : {225, 238, 239}) {
      for (uint clocks = 800; clocks < 1200; clocks += 4) {
        ASSERT_EQ(stateAfter(target, line, clocks, false), stateAfter(target, line, clocks, true))
            << std::hex << target << std::dec << " from line " << line << " at " << clocks;
      }
    }
  }
}

TEST_F(PpuPorts, VramReadsLagAWordBehindTheAddress) {
  pokeVram(0x100, 0x1122);
  write16(VMDATAL, 0x3344);
  write(VMAIN, 0x00);
  write16(VMADDL, 0x100);
  EXPECT_EQ(read(VMDATAHREAD, 2, 0), (Bytes{0x11, 0x11}));
  EXPECT_EQ(read(VMDATALREAD, 3, 0), (Bytes{0x22, 0x22, 0x44}));
}

TEST_F(PpuPorts, VramIsOutOfReachUntilTheVerticalBlankButItsAddressStillSteps) {
  for (uint lastLine : {224, 239}) {
    pokeVram(0x100, 0x1111);
    write(SETINI, lastLine == 239 ? 0x04 : 0x00);
    write(INIDISP, 0x0f);
    seek(lastLine);
    EXPECT_EQ(peekVram(0x100), 0);
    pokeVram(0x100, 0x2222);
    seek(lastLine + 1);
    write16(VMDATAL, lastLine);
    EXPECT_EQ(peekVram(0x100), 0x1111);
    EXPECT_EQ(peekVram(0x101), lastLine);
  }
}

TEST_F(PpuPorts, TheLowObjectTableTakesWordsAndTheHighOneBytes) {
  write16(OAMADDL, 0x002);
  write(OAMDATA, Bytes{1, 2, 3}, 0);
  EXPECT_EQ(peekOam(4, 4), (Bytes{1, 2, 0, 0}));

  write16(OAMADDL, 0x1f0);
  write(OAMDATA, 0xb6);
  EXPECT_EQ(peekOam(0x200, 2), (Bytes{0xb6, 0}));
  EXPECT_EQ(peekOam(4, 2), (Bytes{1, 2}));
}

TEST_F(PpuPorts, TheObjectAddressIsReloadedAsTheVerticalBlankBeginsUnlessBlanked) {
  write(SETINI, 0);
  write16(OAMADDL, 0);
  write(OAMDATA, Bytes{1, 2, 3, 4}, 0);
  write16(OAMADDL, 0);
  read(OAMDATAREAD);

  seek(225);
  EXPECT_EQ(read(OAMDATAREAD), 2);
  write(INIDISP, 0x0f);  // ending the blank within that line reloads it too
  EXPECT_EQ(read(OAMDATAREAD, 2, 0), (Bytes{1, 2}));
  seek(225);
  EXPECT_EQ(read(OAMDATAREAD), 1);
}

TEST_F(PpuPorts, WritesDuringThePictureLandWhereTheDrawingLastReached) {
  Scene scene(1);
  scene.tm = 0;
  scene.hideObjects();
  scene.placeObject(21, 0, 50, false);
  show(scene);

  seek(52, 200);
  write16(OAMADDL, 0);
  writeTwice(OAMDATA, 0x7766);
  write(CGADD, 8);
  writeTwice(CGDATA, 0x1234);
  seek(53, 1120);
  writeTwice(CGDATA, 0x4321);

  seek(230);
  EXPECT_EQ(peekOam(0, 2), (Bytes{scene.oam[0], scene.oam[1]}));
  EXPECT_EQ(peekOam(0x204, 2)[1], 0x77);
  EXPECT_EQ(peekCgram(0), 0x1234);
  EXPECT_EQ(peekCgram(8), scene.cgram[8]);
  EXPECT_EQ(peekCgram(9), 0x4321);
}

// A colour written while the line is drawn goes to the entry of the main screen's dot before the write,
// however many spans the windows cut the line into up to there.
TEST_F(PpuPorts, APaletteWriteInThePictureLandsOnTheColourOfTheLatestDot) {
  for (uint clocks : {300u, 620u, 1000u}) {
    Scene scene(7);
    scene.tm = 0x01;
    scene.wsel = 0x0e00;  // the windows mask only background 3, which is not shown
    scene.wh = {20, 90, 60, 170};
    show(scene);

    uint written = 0;
    seek(100, clocks);
    onCpu([&] {
      cpu.write(CGDATA, 0x00);
      cpu.write(CGDATA, 0x7c);
      written = cpu.hcounter();
    });
    seek(150);
    run();

    uint changed = 0, count = 0;
    for (uint index = 0; index < 256; index++) {
      if (peekCgram(index) == scene.cgram[index]) continue;
      changed = index;
      count++;
    }
    uint split = (written - 58 + 3) / 4 * 2;
    ASSERT_EQ(count, 1u) << clocks;
    EXPECT_EQ(pixel(split - 1, 14 + 2 * 100), rgb(scene.cgram[changed])) << clocks;
    EXPECT_EQ(peekCgram(changed), 0x7c00) << clocks;
  }
}

// Channel 0 sends bytes of work RAM to CGDATA, from `line` and `clocks` on, or one byte over and over.
struct PaletteStream {
  static constexpr uint Source = 0x2000;

  void start(PpuPorts& console, const Bytes& data, bool fixed = false) const {
    console.write(0x7e0000 + Source, data);
    console.seek(line, clocks);
    uint16 length = fixed ? 2 * Colors : data.size();
    console.write(0x4300, Bytes{uint8(fixed ? 0x08 : 0x00), byte(CGDATA, 0), byte(Source, 0), byte(Source, 1),
                                0x7e, byte(length, 0), byte(length, 1)});
    console.write(0x420b, 1);
  }

  static constexpr uint Colors = 2000;  // of a stream from one byte

  uint line;
  uint clocks;
};

// The picture of a line, by half dot, as colours.
struct Row {
  PpuPorts& console;
  uint line;
  uint32 at(uint half) const { return console.pixel(half, 2 * line + 14); }
};

TEST_F(PpuPorts, DmaIntoThePaletteLandsWhereTheDrawingLastLookedAndShowsFromTheNextDot) {
  // Only the backdrop is drawn, so what lands in the picture lands on colour 0 and is the backdrop from the
  // next dot on, for the 16 clocks of a colour, 4 dots; the refresh of work RAM holds one for 10 dots more.
  // Between the lines each colour goes where CGADD has counted to.
  constexpr uint Count = 200, First = 0x30;
  std::vector<uint16> colors(Count);
  Bytes data;
  for (uint index = 0; index < Count; index++) {
    colors[index] = 0x4000 + 3 * index + 1;
    data.insert(data.end(), {byte(colors[index], 0), byte(colors[index], 1)});
  }
  std::map<uint32, int> sent = {{rgb(0), -1}};
  for (uint index = 0; index < Count; index++) sent[rgb(colors[index])] = index;

  Scene scene(1);
  scene.tm = 0;
  scene.cgram = {};
  show(scene);
  // In the middle of a line; before the first line is drawn; into HDMA at the end of each line; into the
  // vertical blank.
  for (auto [stream, hdma] : {std::pair{PaletteStream{60, 300}, false},
                              {{0, 1300}, false},
                              {{120, 700}, true},
                              {{223, 400}, false}}) {
    write(INIDISP, 0x80);
    write(CGADD, 0);
    write(CGDATA, Bytes(512, 0), 0);
    write(0x420c, 0);
    if (hdma) {
      Bytes table = {0xff};  // a byte on each line
      table.resize(2 * 128, 0x55);
      table[128] = 0xff;
      table.push_back(0);
      write(0x7e1000, table);
      write(0x4310, Bytes{0x00, byte(BG1HOFS, 0), 0x00, 0x10, 0x7e});
      write(0x420c, 0x02);
    }
    write(INIDISP, 0x0f);
    write(CGADD, First);
    stream.start(*this, data);
    seek(245);

    std::set<int> shown;
    uint held = 0;
    for (uint line = 1; line < 225; line++) {
      Row row{*this, line};
      std::vector<std::pair<int, uint>> runs;  // of a colour, and its length in dots
      for (uint dot = 0; dot < 256; dot++) {
        ASSERT_TRUE(sent.contains(row.at(2 * dot))) << line << " " << dot;
        int index = sent[row.at(2 * dot)];
        if (runs.empty() || runs.back().first != index) runs.push_back({index, 0});
        runs.back().second++;
        shown.insert(index);
      }
      // The first run may be from the line before, and the last may be cut short.
      uint heldBefore = held;
      for (uint run = 1; run + 1 < runs.size(); run++) {
        if (run > 1) {
          EXPECT_EQ(runs[run].first, runs[run - 1].first + 1) << line;
        }
        if (runs[run].second == 14) {
          held++;
        } else {
          EXPECT_EQ(runs[run].second, 4) << line << " " << run;
        }
      }
      EXPECT_LE(held, heldBefore + 1) << line;
    }
    EXPECT_GT(shown.size(), Count / 3);
    EXPECT_GE(held, 1u);
    for (uint index = 0; index < Count; index++) {
      uint16 found = peekCgram(First + index);
      if (shown.contains(index)) {
        EXPECT_EQ(found, 0) << index;
      } else if (found != colors[index]) {
        EXPECT_EQ(peekCgram(0), colors[index]) << index;  // the last to land on the backdrop, unseen
      }
    }
  }
}

TEST_F(PpuPorts, LayersDrawnWhileDmaFillsThePaletteShowTheirOwnPixels) {
  // One colour goes to the palette all along, to whichever entry the drawing last looked at. Every pixel is
  // what the still picture has, in its own colour until its entry has been overwritten, and then in that one.
  constexpr uint16 Sent = 0x7fff;
  struct Case {
    uint8 bgmode, mosaic, ts;
    bool windows;
    uint start;  // which decides the byte of a colour after which each event cuts in
  };
  for (auto [bgmode, mosaic, ts, windows, start] : {Case{0x00, 0x00, 0x00, false, 300},
                                                    {0x00, 0x00, 0x00, true, 308},
                                                    {0x01, 0x31, 0x00, false, 300},
                                                    {0x05, 0x00, 0x02, true, 308}}) {
    Scene scene(7 + bgmode + start);
    scene.bgmode = bgmode;
    scene.mosaic = mosaic;
    scene.ts = ts;
    if (windows) {
      scene.wsel = 0xa30b2e;
      scene.wh = {20, 150, 100, 220};
      scene.tmw = 0x13;
    }
    for (uint index = 0; index < 256; index++) scene.cgram[index] = index * 0x7f;
    // Rows of small objects, whose holes put edges all along the lines of the stream.
    scene.obsel = 0;
    for (uint index = 0; index < 128; index++)
      scene.placeObject(index, index % 32 * 7, 96 + index / 32 * 8, false);
    std::map<uint32, uint> entries;
    for (uint index = 0; index < 256; index++) entries[rgb(scene.cgram[index])] = index;
    show(scene);

    // The stream ends in the middle of a line.
    PaletteStream stream{100, start};
    stream.start(*this, Bytes(2, 0xff), true);
    EXPECT_GT(cpu.hcounter(), start);
    EXPECT_LT(cpu.hcounter(), 900u);
    seek(245);

    std::set<uint> overwritten;
    for (uint line = 1; line < 225; line++) {
      Row row{*this, line};
      auto expected = scene.line(line, SuperFamicom::ppu.field());
      for (uint half = 0; half < 512; half++) {
        uint entry = entries.at(rgb(expected[half]));
        if (row.at(half) == rgb(Sent)) {
          overwritten.insert(entry);
          continue;
        }
        ASSERT_FALSE(overwritten.contains(entry)) << line << " " << half;
        ASSERT_EQ(row.at(half), rgb(expected[half])) << line << " " << half;
      }
    }
    EXPECT_GT(overwritten.size(), 8u) << bgmode;

    // A state saved there runs on alike.
    stream.start(*this, Bytes(2, 0xff), true);
    EXPECT_TRUE(continuesIdentically());
  }
}

TEST_F(PpuPorts, ThePaletteWrapsAndItsTopBitIsOpenBus) {
  write(CGADD, 0xff);
  write(CGDATA, Bytes{0x12, 0xff, 0x92, 0x01}, 0);
  write(CGADD, 0xff);
  EXPECT_EQ(read(CGDATAREAD, 4, 0), (Bytes{0x12, 0x7f, 0x92, 0x81}));
}

TEST_F(PpuPorts, TheProductIsSignedAndLingersOnTheFirstChipsBus) {
  writeTwice(M7A, 0x7fff);
  writeTwice(M7B, 0x8055);
  EXPECT_EQ(read(MPYL, 3), (Bytes{0x80, 0x00, 0xc0}));
  writeTwice(M7A, -0x1234);
  write(M7B, -0x7d);
  EXPECT_EQ(read(MPYL, 3), (Bytes{0x64, 0xe3, 0x08}));

  onCpu([&] {
    for (uint port = INIDISP; port <= SETINI; port++) {
      cpu.write(0x7e0000, 0x5a);
      bool driven = port < 0x2130 && bit(0x0770, port % 16);
      EXPECT_EQ(cpu.read(port), driven ? 0x08 : 0x5a) << std::hex << port;
    }
  });

  writeTwice(M7A, 0x00ff);
  write(M7B, 1);
  read(MPYL);
  EXPECT_EQ(read(STAT77) & 0x3f, 0x11);
}

TEST_F(PpuPorts, TheBeamIsLatchedOnlyWhileTheLatchPinIsHigh) {
  constexpr uint WRIO = 0x4201;
  uint dot = 0;
  seek(258, 1100);
  onCpu([&] {
    cpu.read(SLHV);
    dot = (cpu.hcounter() - 4) / 4;
  });
  EXPECT_EQ(read(STAT78) & 0x5f, 0x43);
  EXPECT_EQ(read(STAT78) & 0x5f, 0x03);
  EXPECT_EQ(counter(OPHCT), dot);
  EXPECT_EQ(read(OPVCT, 3, 0), (Bytes{0x02, 0x03, 0x02}));
  read(STAT78);  // back to the low byte
  EXPECT_EQ(counter(OPVCT), 258);

  seek(20);
  write(WRIO, 0x00);
  seek(30);
  read(SLHV);
  EXPECT_EQ(counter(OPVCT), 20);
  EXPECT_EQ(read(STAT78, 2, 0)[1] & 0x40, 0x40);
}

TEST(PpuStatus, TellsTheRegionAndTheField) {
  PpuConsole console("pal");
  EXPECT_EQ(console.read(STAT78) & 0x90, 0x10);
  console.seek(0);
  EXPECT_EQ(console.read(STAT78) & 0x90, 0x90);
}

}  // namespace
}  // namespace Tests
