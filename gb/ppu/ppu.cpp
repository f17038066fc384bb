#include "gb/ppu/ppu.hpp"

#include <algorithm>
#include <span>
#include <utility>

#include "emulator/video.hpp"
#include "gb/cpu/cpu.hpp"
#include "gb/system/system.hpp"

namespace GameBoy {

PPU ppu;

void PPU::Enter() {
  loop([] { ppu.main(); });
}

// No register changes between two turns of the processor, so all the clocks up to its time, within one
// part of a line, are one span. Between any two, the whole state is in the object: this is a safe point,
// and the turn is handed over only after it, so that the unit can wait there once it has caught up.
void PPU::main() {
  synchronize(cpu);
  while (!clocksLeft) {
    if (!advance()) return;
  }
  uint count = std::min(turn(cpu), clocksLeft);
  if (phase == Phase::Blank) {
    runDMA(count);
  } else {
    if (phase == Phase::Pixels) {
      Span span{Width - clocksLeft, Width - clocksLeft + count};
      system.isGameBoyColor() ? runCGB(span) : runDMG(span);
    }
    stat();
    runDMA(count);
    status.lineClock += count;
  }
  clocksLeft -= count;
  Thread::step(count);
}

// Moves on to the next part of the line, or of the blank frame; false where a line or a frame has ended,
// which is left to the next turn.
bool PPU::advance() {
  switch (phase) {
  case Phase::LineStart: status.displayEnable ? beginLine(false) : beginBlankFrame(); return true;
  case Phase::Blank:
    scheduler.exit(Emulator::Scheduler::Event::Frame);
    if (!status.displayEnable) {
      phase = Phase::LineStart;
      return false;
    }
    beginLine(true);
    return true;
  case Phase::Search:
    status.mode = PixelTransfer;
    transfer = transferClocks();
    return begin(Phase::Transfer, transfer - Width);
  case Phase::Transfer: return begin(Phase::Pixels, Width);
  case Phase::Pixels:
    status.mode = HorizontalBlank;
    cpu.hblank();
    return begin(Phase::HorizontalBlank, ClocksPerLine - SearchClocks - transfer);
  case Phase::VerticalWrap: return begin(Phase::VerticalBlank, ClocksPerLine - WrapClocks);
  case Phase::HorizontalBlank:
  case Phase::VerticalBlank: endLine(); return false;
  }
  return false;
}

bool PPU::begin(Phase next, uint clocks) {
  phase = next;
  clocksLeft = clocks;
  return true;
}

// The OAM DMA goes on meanwhile. A display that is switched on starts its first line at once, and the blank
// frame ends there.
void PPU::beginBlankFrame() {
  if (!system.isSuperGameBoy()) std::ranges::fill(screen, system.isGameBoy() ? 0 : 0x7fff);
  begin(Phase::Blank, ClocksPerFrame);
}

// The first line after the display is switched on has no search: STAT shows a horizontal blank where it would
// be, object memory stays open, and the line finds no objects. It is a whole line of 456 clocks all the same,
// so the next line, and its search, begin 456 clocks after the write that switched the display on.
void PPU::beginLine(bool first) {
  status.lineClock = 0;
  if (system.isSuperGameBoy()) superGameBoy->lcdScanline();
  if (status.ly >= Height) {
    status.mode = VerticalBlank;
    begin(Phase::VerticalWrap, WrapClocks);  // where the last line changes its number
    return;
  }
  status.mode = first ? HorizontalBlank : OAMSearch;
  drawing.objectCount = 0;
  if (!first) system.isGameBoyColor() ? scanlineCGB() : scanlineDMG();
  begin(Phase::Search, SearchClocks);
}

void PPU::endLine() {
  phase = Phase::LineStart;
  if (++status.ly == Height) {
    cpu.raise(CPU::Interrupt::Vblank);
    scheduler.exit(Emulator::Scheduler::Event::Frame);
  }
  if (status.ly == LinesPerFrame) status.ly = 0;
}

// The fetcher first throws away the pixels of the fine scroll, starts over where the window begins, and
// stops for each object.
uint PPU::transferClocks() const {
  bool window = status.windowEnable && status.ly >= status.wy && status.wx < Width + 7;
  return TransferClocks + (status.scx & 7) + 6 * window + objectClocks();
}

// Each object takes six clocks to fetch. The first in a tile of the background also waits for that tile's
// fetch to finish, the longer the further left it lies in it; one at the left edge waits longest.
uint PPU::objectClocks() const {
  if (!status.objectEnable) return 0;
  uint clocks = 0, tilesMet = 0;
  for (const Object& object : std::span(drawing.objects, drawing.objectCount)) {
    uint x = uint8(object.x + 8);
    if (x >= Width + 8) continue;
    clocks += 6;
    uint position = x + (status.scx & 7), tile = position / 8;
    if (x == 0) {
      clocks += 5;
    } else if (!bit(tilesMet, tile)) {
      setBit(tilesMet, tile, true);
      clocks += 5 - std::min(5u, position % 8);
    }
  }
  return clocks;
}

uint128 PPU::nextEvent() const {
  uint clocks = statSources() == status.statLine || !status.displayEnable ? clocksLeft : 0;
  if (dmaReadsRegisters()) clocks = std::min(clocks, -status.dmaClock % clocksPerDMACycle());
  return clock() + clocks * scalar();
}

// The four sources share one line, and only its rising edge interrupts: one that is high masks the others.
void PPU::stat() {
  bool before = std::exchange(status.statLine, statSources());
  if (status.statLine && !before) cpu.raise(CPU::Interrupt::Stat);
}

bool PPU::statSources() const {
  return (status.interruptHblank && status.mode == HorizontalBlank) ||
         (status.interruptVblank && status.mode == VerticalBlank) ||
         (status.interruptOAM && status.mode == OAMSearch) || (status.interruptLYC && coincidence());
}

bool PPU::coincidence() const { return status.lyc == shownLine(); }

void PPU::refresh() {
  if (!system.isSuperGameBoy()) Emulator::video.refresh(screen, Width * sizeof(uint32), Width, Height);
}

void PPU::power() {
  create(Enter, ClockRate);
  std::ranges::fill(vram, 0);
  std::ranges::fill(oam, 0);
  if (!system.isSuperGameBoy()) std::ranges::fill(screen, 0);
  bgp.write(0x00);
  for (Shades& palette : obp) palette.write(0xff);
  backgroundPalettes = objectPalettes = {};
  status = {};
  drawing = {};
  phase = Phase::LineStart;
  clocksLeft = transfer = 0;

  bus.map(*this, 0x8000, 0x9fff);
  bus.map(*this, 0xfe00, 0xfe9f);
  bus.map(*this, 0xff40, 0xff4b);
  if (!system.isGameBoyColor()) return;
  bus.map(*this, 0xff4f);
  bus.map(*this, 0xff68, 0xff6b);
}

void PPU::serialize(serializer& s) {
  Thread::serialize(s);
  s(vram, oam, bgp.shade, obp[0].shade, obp[1].shade, backgroundPalettes.data, objectPalettes.data);
  s(status.statLine, status.lineClock);
  s(status.displayEnable, status.windowMapSelect, status.windowEnable, status.tileDataSelect);
  s(status.backgroundMapSelect, status.objectSize, status.objectEnable, status.backgroundEnable);
  s(status.interruptLYC, status.interruptOAM, status.interruptVblank, status.interruptHblank, status.mode);
  s(status.scy, status.scx, status.ly, status.lyc);
  s(status.dmaActive, status.dmaClock, status.dmaBank);
  s(status.wy, status.wx, status.vramBank);
  s(backgroundPalettes.increment, backgroundPalettes.index, objectPalettes.increment, objectPalettes.index);
  s(drawing.backgroundPixel, drawing.objectPixel, drawing.objects, drawing.objectCount);
  s(drawing.background, drawing.window);
  if (!s.loading()) return;

  status.ly %= LinesPerFrame;
  status.lineClock = std::min<uint32>(status.lineClock, ClocksPerLine);
  // A transfer's clock stops where its last cycle has passed; beyond that it would index past object memory.
  status.dmaClock = std::min<uint32>(status.dmaClock, (OAMSize + 1) * clocksPerDMACycle() + 1);
  boundDrawing();
}

// The line holds only what the chip fetched: bytes of object and video memory, each object's X less 8 (so
// that it wraps left of the screen), and the colours of its palettes.
void PPU::boundDrawing() {
  drawing.objectCount = std::min(drawing.objectCount, ObjectsPerLine);
  for (Object& object : drawing.objects) {
    object.x = uint8(object.x + 8) - 8;
    object.y %= 16;
    object.tile = uint8(object.tile);
    object.attributes = uint8(object.attributes);
  }
  for (TileRow* row : {&drawing.background, &drawing.window}) {
    row->attributes = uint8(row->attributes);
    row->data = uint16(row->data);
  }
  for (Pixel* pixel : {&drawing.backgroundPixel, &drawing.objectPixel}) {
    pixel->color &= system.isGameBoyColor() ? 0x7fff : 3;
    pixel->index &= 3;
  }
}

void PPU::serializeAppendix(serializer& s) {
  s(status.dmaHold, status.dmaHoldSource);
  // A held byte is one of the 160 of the transfer that was cut short.
  if (s.loading() && byte(status.dmaHoldSource, 0) >= OAMSize) status.dmaHold = false;
}

// A state that lacks it was saved where a line or a blank frame was about to begin, before the search for
// objects fetched their rows.
void PPU::serializeSupplement(serializer& s) {
  s(phase, clocksLeft, transfer);
  for (Object& object : drawing.objects) s(object.data);
  if (!s.loading()) return;

  for (Object& object : drawing.objects) object.data = uint16(object.data);

  // A part that the line does not have, or that is longer than it can be, gives way to a new line.
  transfer = std::clamp(transfer, TransferClocks, ClocksPerLine - SearchClocks);
  bool visible = status.ly < Height;
  uint longest = 0;
  switch (phase) {
  case Phase::Blank: longest = ClocksPerFrame; break;
  case Phase::Search: longest = visible ? SearchClocks : 0; break;
  case Phase::Transfer: longest = visible ? transfer - Width : 0; break;
  case Phase::Pixels: longest = visible ? Width : 0; break;
  case Phase::HorizontalBlank: longest = visible ? ClocksPerLine - SearchClocks - transfer : 0; break;
  case Phase::VerticalWrap: longest = visible ? 0 : WrapClocks; break;
  case Phase::VerticalBlank: longest = visible ? 0 : ClocksPerLine - WrapClocks; break;
  default: break;
  }
  bool belongs = longest || phase == Phase::LineStart;
  if (!belongs || clocksLeft > longest) {
    phase = Phase::LineStart;
    clocksLeft = 0;
  }
}

}  // namespace GameBoy
