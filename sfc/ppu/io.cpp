// The registers at 2100-213F.
#include "sfc/cpu/cpu.hpp"
#include "sfc/ppu/ppu.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

namespace {

// Hands out the low bits of a register, one to each flag.
void unpack(uint8 data, auto&... flags) {
  uint index = 0;
  ((flags = bit(data, index++)), ...);
}

// Bit 7 of the S-CPU's I/O port is wired to the counter latch, and holds it shut while it is low.
bool latchPinHigh() { return bit(cpu.pio(), 7); }

}  // namespace

// S-PPU1 answers at some of the write-only addresses with the last byte it drove; nothing answers at the
// rest.
uint8 PPU::readWriteOnly(uint8 port, uint8 data) const {
  switch (port) {
  // clang-format off
  case 0x04: case 0x05: case 0x06: case 0x08: case 0x09: case 0x0a:
  case 0x14: case 0x15: case 0x16: case 0x18: case 0x19: case 0x1a:
  case 0x24: case 0x25: case 0x26: case 0x28: case 0x29: case 0x2a:
    return ppu1.openBus;
  // clang-format on
  default: return data;
  }
}

uint8 PPU::readIO(uint24 address, uint8 data) {
  catchUp();
  if (writeOnly(address)) return readWriteOnly(address, data);

  switch (uint16 port = address) {
  case 0x2134:  // MPYL
  case 0x2135:  // MPYM
  case 0x2136:  // MPYH
    return ppu1.openBus = byte(int16(io.mode7A) * int8(byte(io.mode7B, 1)), port - 0x2134);

  case 0x2137:  // SLHV
    if (latchPinHigh()) latchCounters();
    return data;

  case 0x2138: return ppu1.openBus = readOam();                                     // OAMDATAREAD
  case 0x2139: return ppu1.openBus = readVram(false);                               // VMDATALREAD
  case 0x213a: return ppu1.openBus = readVram(true);                                // VMDATAHREAD
  case 0x213b: return ppu2.openBus = readCgram();                                   // CGDATAREAD
  case 0x213c: return ppu2.openBus = readCounter(io.latchedH, latch.hcounterHigh);  // OPHCT
  case 0x213d: return ppu2.openBus = readCounter(io.latchedV, latch.vcounterHigh);  // OPVCT
  case 0x213e: return ppu1.openBus = readStatus1();                                 // STAT77
  case 0x213f: return ppu2.openBus = readStatus2();                                 // STAT78
  default: return data;
  }
}

// The dots that the beam has passed must not see the new value.
void PPU::prepareWrite(uint16 port) {
  auto within = [&](uint first, uint last) { return port >= first && port <= last; };
  if (within(0x2101, 0x2104)) return;  // the objects on this line have been fetched already
  if (within(0x2115, 0x2119) || within(0x2121, 0x2122)) return;  // the memories' ports look after themselves
  if (within(0x211a, 0x2120)) return io.bgMode == 7 ? fetch() : void();
  reach.known = false;
  windowsSettled = {};
  if (within(0x2107, 0x2114)) return fetch();
  if (within(0x2105, 0x2106) || within(0x212c, 0x212d) || port == 0x2133) return drawEveryLayer();
  if (port < 0x2133) draw();
  // The windows' settings may change from the beam on.
  window.reconsider();
}

// The scrolls, mode 7, the windows, the screens and colour math, and the palette's address and the first
// byte of a colour, which only waits in a latch.
bool PPU::unseenByObjects(uint16 port) const {
  auto within = [&](uint first, uint last) { return port >= first && port <= last; };
  if (port == 0x2122) return !completesColor();
  return within(0x210d, 0x2114) || within(0x211a, 0x2121) || within(0x2123, 0x2132);
}

// A write that the rest of a drawn line does not see takes effect in time without this chip catching up,
// as long as the S-CPU is still on that line.
void PPU::writeIO(uint24 address, uint8 data) {
  uint16 port = address;  // the ports answer in every bank that reaches them
  if (!unseenByObjects(port) || !restsUntilNextLine()) catchUp();
  if (drawn != HalfDots) prepareWrite(port);
  // The windows keep what they decided until a register from W12SEL to CGWSEL is written, in the blank as
  // well. Where only an edge moves, the places are measured again and the decisions stand.
  if (port >= 0x2126 && port <= 0x2129) {
    window.remeasure();
  } else if (port >= 0x2123 && port <= 0x2130) {
    window.reconsider();
  }

  switch (port) {
  case 0x2100:  // INIDISP
    if (io.forceBlank && vcounter() == displayedLines()) resetOamAddress();
    io.brightness = bits(data, 0, 3);
    io.forceBlank = bit(data, 7);
    break;

  case 0x2101:  // OBSEL
    obj.io.tileBase = bits(data, 0, 2) << 13;
    obj.io.nameSelect = bits(data, 3, 4);
    obj.io.baseSize = bits(data, 5, 7);
    break;

  case 0x2102:  // OAMADDL
    setBits(io.oamBaseAddress, 0, 8, data << 1);
    resetOamAddress();
    break;

  case 0x2103:  // OAMADDH
    io.oamBaseAddress = bit(data, 0) << 9 | (io.oamBaseAddress & 0x1fe);
    io.oamRotation = bit(data, 7);
    resetOamAddress();
    break;

  case 0x2104: writeOam(data); break;  // OAMDATA

  case 0x2105:  // BGMODE
    io.bgMode = bits(data, 0, 2);
    io.bg3Priority = bit(data, 3);
    unpack(data >> 4, bg1.io.tileSize, bg2.io.tileSize, bg3.io.tileSize, bg4.io.tileSize);
    updateVideoMode();
    break;

  case 0x2106:  // MOSAIC
    unpack(data, bg1.mosaic.enable, bg2.mosaic.enable, bg3.mosaic.enable, bg4.mosaic.enable);
    Background::Mosaic::size = bits(data, 4, 7);
    break;

  case 0x2107:    // BG1SC
  case 0x2108:    // BG2SC
  case 0x2109:    // BG3SC
  case 0x210a: {  // BG4SC
    Background& background = *backgrounds()[port - 0x2107];
    background.io.mapSize = bits(data, 0, 1);
    background.io.mapBase = bits(data, 2, 7) << 10;
    break;
  }

  case 0x210b:  // BG12NBA
    bg1.io.tileBase = bits(data, 0, 3) << 12;
    bg2.io.tileBase = bits(data, 4, 7) << 12;
    break;

  case 0x210c:  // BG34NBA
    bg3.io.tileBase = bits(data, 0, 3) << 12;
    bg4.io.tileBase = bits(data, 4, 7) << 12;
    break;

  case 0x210d:  // BG1HOFS and M7HOFS
    writeMode7(io.mode7HOffset, data);
    writeHorizontalScroll(bg1, data);
    break;

  case 0x210e:  // BG1VOFS and M7VOFS
    writeMode7(io.mode7VOffset, data);
    writeVerticalScroll(bg1, data);
    break;

  case 0x210f: writeHorizontalScroll(bg2, data); break;  // BG2HOFS
  case 0x2110: writeVerticalScroll(bg2, data); break;    // BG2VOFS
  case 0x2111: writeHorizontalScroll(bg3, data); break;  // BG3HOFS
  case 0x2112: writeVerticalScroll(bg3, data); break;    // BG3VOFS
  case 0x2113: writeHorizontalScroll(bg4, data); break;  // BG4HOFS
  case 0x2114: writeVerticalScroll(bg4, data); break;    // BG4VOFS

  case 0x2115: {  // VMAIN
    static constexpr uint8 Steps[] = {1, 32, 128, 128};
    io.vramStep = Steps[bits(data, 0, 1)];
    io.vramRemap = bits(data, 2, 3);
    io.vramIncrementHigh = bit(data, 7);
    break;
  }

  case 0x2116:  // VMADDL
  case 0x2117:  // VMADDH
    setByte(io.vramAddress, port - 0x2116, data);
    fetchVram();
    break;

  case 0x2118: writeVram(false, data); break;  // VMDATAL
  case 0x2119: writeVram(true, data); break;   // VMDATAH

  case 0x211a:  // M7SEL
    unpack(data, io.mode7HFlip, io.mode7VFlip);
    io.mode7Repeat = bits(data, 6, 7);
    break;

  case 0x211b: writeMode7(io.mode7A, data); break;  // M7A
  case 0x211c: writeMode7(io.mode7B, data); break;  // M7B
  case 0x211d: writeMode7(io.mode7C, data); break;  // M7C
  case 0x211e: writeMode7(io.mode7D, data); break;  // M7D
  case 0x211f: writeMode7(io.mode7X, data); break;  // M7X
  case 0x2120: writeMode7(io.mode7Y, data); break;  // M7Y

  case 0x2121:  // CGADD
    io.cgramAddress = data;
    io.cgramHigh = 0;
    break;

  case 0x2122: writeCgram(data); break;  // CGDATA

  case 0x2123:  // W12SEL
    window.io.bg1.select(data);
    window.io.bg2.select(data >> 4);
    break;

  case 0x2124:  // W34SEL
    window.io.bg3.select(data);
    window.io.bg4.select(data >> 4);
    break;

  case 0x2125:  // WOBJSEL
    window.io.obj.select(data);
    window.io.col.select(data >> 4);
    break;

  case 0x2126: window.io.window1Left = data; break;   // WH0
  case 0x2127: window.io.window1Right = data; break;  // WH1
  case 0x2128: window.io.window2Left = data; break;   // WH2
  case 0x2129: window.io.window2Right = data; break;  // WH3

  case 0x212a:  // WBGLOG
    window.io.bg1.logic = bits(data, 0, 1);
    window.io.bg2.logic = bits(data, 2, 3);
    window.io.bg3.logic = bits(data, 4, 5);
    window.io.bg4.logic = bits(data, 6, 7);
    break;

  case 0x212b:  // WOBJLOG
    window.io.obj.logic = bits(data, 0, 1);
    window.io.col.logic = bits(data, 2, 3);
    break;

  case 0x212c:  // TM
    unpack(data, bg1.io.aboveEnable, bg2.io.aboveEnable, bg3.io.aboveEnable, bg4.io.aboveEnable,
           obj.io.aboveEnable);
    break;

  case 0x212d:  // TS
    unpack(data, bg1.io.belowEnable, bg2.io.belowEnable, bg3.io.belowEnable, bg4.io.belowEnable,
           obj.io.belowEnable);
    break;

  case 0x212e:  // TMW
    unpack(data, window.io.bg1.aboveEnable, window.io.bg2.aboveEnable, window.io.bg3.aboveEnable,
           window.io.bg4.aboveEnable, window.io.obj.aboveEnable);
    break;

  case 0x212f:  // TSW
    unpack(data, window.io.bg1.belowEnable, window.io.bg2.belowEnable, window.io.bg3.belowEnable,
           window.io.bg4.belowEnable, window.io.obj.belowEnable);
    break;

  case 0x2130:  // CGWSEL
    unpack(data, screen.io.directColor, screen.io.addBelow);
    window.io.col.belowRegion = bits(data, 4, 5);
    window.io.col.aboveRegion = bits(data, 6, 7);
    break;

  case 0x2131:  // CGADSUB
    unpack(data, screen.io.mathBg1, screen.io.mathBg2, screen.io.mathBg3, screen.io.mathBg4,
           screen.io.mathObj, screen.io.mathBack, screen.io.halve, screen.io.subtract);
    break;

  case 0x2132:  // COLDATA
    if (bit(data, 5)) screen.io.fixedRed = bits(data, 0, 4);
    if (bit(data, 6)) screen.io.fixedGreen = bits(data, 0, 4);
    if (bit(data, 7)) screen.io.fixedBlue = bits(data, 0, 4);
    break;

  case 0x2133:  // SETINI
    unpack(data, io.interlace, obj.io.interlace, io.overscan, io.pseudoHires);
    cpu.replan();  // the vertical blank may have moved
    io.extBackground = bit(data, 6);
    updateVideoMode();
    break;
  }
}

// Each chip keeps its own part of the previous byte: the fine scroll comes from a latch that only the
// horizontal registers load.
void PPU::writeHorizontalScroll(Background& background, uint8 data) {
  background.io.hoffset = data << 8 | (latch.scrollByte & ~7) | latch.scrollFine;
  latch.scrollByte = data;
  latch.scrollFine = data;
}

void PPU::writeVerticalScroll(Background& background, uint8 data) {
  background.io.voffset = data << 8 | latch.scrollByte;
  latch.scrollByte = data;
}

void PPU::writeMode7(uint16& target, uint8 data) {
  target = data << 8 | latch.mode7Byte;
  latch.mode7Byte = data;
}

void PPU::latchCounters() {
  catchUp();
  io.latchedH = hdot();
  io.latchedV = vcounter();
  latch.countersLatched = 1;
}

// The counters have nine bits; the rest of the second byte is not driven.
uint8 PPU::readCounter(uint16 counter, uint1& high) {
  return high++ ? (ppu2.openBus & 0xfe) | bit(counter, 8) : byte(counter, 0);
}

uint8 PPU::readStatus1() {
  return obj.io.timeOver << 7 | obj.io.rangeOver << 6 | (ppu1.openBus & 0x10) | bits(ppu1.version, 0, 3);
}

uint8 PPU::readStatus2() {
  latch.hcounterHigh = latch.vcounterHigh = 0;
  bool latched = !latchPinHigh() || std::exchange(latch.countersLatched, 0);
  bool pal = system.region() == System::Region::PAL;
  return field() << 7 | latched << 6 | (ppu2.openBus & 0x20) | pal << 4 | bits(ppu2.version, 0, 3);
}

// Gives each layer its format, and its places in the order from back (1) to front.
void PPU::updateVideoMode() {
  using enum Background::Format;
  struct Mode {
    Background::Format format[4];
    uint8 priority[4][2];  // 0 leaves a priority as it was
    std::array<uint32, 4> objectPriority;
  };

  // clang-format off
  static constexpr Mode Modes[] = {
    // BG1    BG2       BG3       BG4          BG1      BG2      BG3      BG4       objects
    {{Bpp2,  Bpp2,     Bpp2,     Bpp2},     {{8, 11}, {7, 10}, {2,  5}, {1, 4}}, {3, 6, 9, 12}},  // 0
    {{Bpp4,  Bpp4,     Bpp2,     Inactive}, {{6,  9}, {5,  8}, {1,  3}},         {2, 4, 7, 10}},  // 1
    {{Bpp4,  Bpp4,     Inactive, Inactive}, {{3,  7}, {1,  5}},                  {2, 4, 6,  8}},  // 2
    {{Bpp8,  Bpp4,     Inactive, Inactive}, {{3,  7}, {1,  5}},                  {2, 4, 6,  8}},  // 3
    {{Bpp8,  Bpp2,     Inactive, Inactive}, {{3,  7}, {1,  5}},                  {2, 4, 6,  8}},  // 4
    {{Bpp4,  Bpp2,     Inactive, Inactive}, {{3,  7}, {1,  5}},                  {2, 4, 6,  8}},  // 5
    {{Bpp4,  Inactive, Inactive, Inactive}, {{2,  5}},                           {1, 3, 4,  6}},  // 6
    {{Mode7, Inactive, Inactive, Inactive}, {{2,  0}},                           {1, 3, 4,  5}},  // 7
  };
  static constexpr Mode Mode1WithBg3InFront =
    {{Bpp4,  Bpp4,     Bpp2,     Inactive}, {{5,  8}, {4,  7}, {1, 10}},         {2, 3, 6,  9}};
  static constexpr Mode Mode7Extended =
    {{Mode7, Mode7,    Inactive, Inactive}, {{3,  0}, {1,  5}},                  {2, 4, 6,  7}};
  // clang-format on

  const Mode* mode = &Modes[io.bgMode];
  if (io.bgMode == 1 && io.bg3Priority) mode = &Mode1WithBg3InFront;
  if (io.bgMode == 7 && io.extBackground) mode = &Mode7Extended;

  for (uint layer = 0; auto* background : backgrounds()) {
    background->io.format = mode->format[layer];
    for (uint level : {0, 1}) {
      if (uint8 priority = mode->priority[layer][level]) background->io.priority[level] = priority;
    }
    layer++;
  }
  obj.setPriorities(mode->objectPriority);
}

}  // namespace SuperFamicom
