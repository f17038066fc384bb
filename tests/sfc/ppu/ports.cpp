#include <gtest/gtest.h>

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
    uint firstLanded;
  };
  for (auto [stream, line, hdmaBlanks, firstLanded] :
       {Case{{0x80, 1, 0x18}, 50, false, VramStream::Length},
        {{0x00, 1, 0x18}, 222, false, bytesIn(3 * 1364, 3)},
        {{0x80, 0, 0x19}, 222, false, bytesIn(3 * 1364, 3)},
        {{0x80, 1, 0x18}, 97, true, bytesIn(3 * 1364 + 1104, 4)},
        {{0x80, 0x11, 0x18}, 242, false, 0},
        {{0x00, 0, 0x18}, 245, false, 0}}) {
    auto dma = [&, port = stream.port](uint8 control, uint source) {
      write(0x4300, Bytes{control, port, byte(source, 0), byte(source, 1), 0x7e, 0x00, 0x08});
      write(0x420b, 1);
    };
    write(INIDISP, 0x80);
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
