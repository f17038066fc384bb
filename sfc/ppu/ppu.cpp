#include "sfc/ppu/ppu.hpp"

#include <algorithm>

#include "emulator/video.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/memory/bus.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

PPU ppu;

namespace {

// A line's schedule, in master clocks.
constexpr uint ClocksBeforeDots = 28;
constexpr uint ClocksPerHalfDot = 2;
constexpr uint ClocksAfterDots = 14;
constexpr uint ClocksToFetchEnd = 1230;

constexpr uint FrameEndLine = 241;

}  // namespace

void PPU::Enter() {
  loop([] { ppu.main(); });
}

// One whole line. The frame ends between two, where the thread has nothing left of its step.
void PPU::main() {
  scanline();
  step(ClocksBeforeDots);
  for (auto* background : backgrounds()) background->begin();

  if (vcounter() < DrawnLines) {
    drawn = layersDrawn = 0;
    windowsSettled = {};
    reach.known = false;
    step(HalfDots * ClocksPerHalfDot);
    settle();
    draw();
    if (vcounter() != 0) screen.finishLine();
    step(ClocksAfterDots);
    obj.tilefetch();
  } else {
    step(ClocksToFetchEnd - ClocksBeforeDots);
  }
  step(lineClocks() - ClocksToFetchEnd);
  settle();
  if (vcounter() == FrameEndLine) scheduler.exitAtSafePoint(Emulator::Scheduler::Event::Frame);
}

// The S-CPU gets its turn as soon as it has been caught up with. Until then nobody is looking at the time.
void PPU::step(uint clocks) {
  pending += clocks;
  if (pending >= slack) settle();
}

void PPU::settle() {
  while (pending) {
    if (slack == 0) slack = clocksToCpu();
    uint clocks = std::min(pending, slack);
    pending -= clocks;
    slack -= clocks;
    tick(clocks);
    Thread::step(clocks);
    synchronize(cpu);
  }
}

// In the middle of a step the thread would do nothing but count clocks, which takes no switch.
void PPU::catchUp() {
  if (cpu.clock() < clock()) return;
  if (uint clocks = clocksToCpu(); clocks < pending && cpu.active()) {
    pending -= clocks;
    advance(clocks);
    Thread::step(clocks);
    if (clock() >= cpu.clock()) return;
  }
  cpu.synchronize(*this);
}

// Once a line is drawn, nothing but the objects' fetches looks at the registers until the next line begins.
// The beam reaches the start of the dots while the thread may have yet to set the line up, and only past it
// is the line's state its own.
bool PPU::restsUntilNextLine() const {
  return drawn == HalfDots && hcounter() > ClocksBeforeDots && cpu.vcounter() == vcounter();
}

// Up to the last line that it draws, this chip goes through a line's fetches even in the vertical blank, and
// what they find stays in its latches. A write lands early without a trace if it changes nothing, or if
// nothing fetches again on this line from where this chip stands: its lines beyond the drawn ones, or the
// line that the S-CPU is on, once it is set up, where neither a layer nor, until the objects' fetch is over,
// the objects' tables reach the word. The S-CPU's stretch ends within its line.
bool PPU::vramWriteUnseen(bool high, uint8 data) {
  uint address = mappedVramAddress() & vram.mask;
  if (vcounter() >= DrawnLines || byte(vram[address], high) == data) return true;
  if (cpu.vcounter() != vcounter() || hcounter() <= ClocksBeforeDots || readersOf(address)) return false;
  if (hcounter() > ClocksToFetchEnd || io.forceBlank) return true;
  uint page = address >> 12;
  uint first = obj.io.tileBase, second = (first + ((obj.io.nameSelect + 1) << 12)) & 0xffff;
  return page != (first & vram.mask) >> 12 && page != (second & vram.mask) >> 12;
}

// Time passes two clocks at once. Too low a figure does no harm, so the upper halves of the clocks will do.
uint PPU::clocksToCpu() const {
  if (clock() >= cpu.clock()) return 2;
  uint64 steps = uint64((cpu.clock() - clock()) >> 64) / (uint64(2 * scalar() >> 64) + 1);
  return 2 * std::min<uint64>(steps + 1, ClocksPerLine);
}

// How many half dots of the line the beam has passed at a position.
uint PPU::halfDotAt(uint position) {
  return (std::clamp<uint>(position, ClocksBeforeDots, ClocksBeforeDots + HalfDots * ClocksPerHalfDot) -
          ClocksBeforeDots) /
         ClocksPerHalfDot;
}

// Enough before a change to where the backgrounds look in video RAM.
void PPU::fetch(uint layers) {
  if (vcounter() == 0) return;
  for (auto* background : backgrounds()) {
    if (layers & 1) background->fetch(halfDot());
    layers >>= 1;
  }
}

// The backgrounds that have yet to fetch on this line, and could read a word of video RAM.
uint PPU::readersOf(uint address) {
  if (drawn == HalfDots) return 0;
  if (!reach.known) findReach();
  return reach.layersAt(address & vram.mask);
}

[[gnu::noinline]] void PPU::findReach() {
  reach = {.known = true};
  for (auto* background : backgrounds()) background->mark(reach);
}

// Line 0 is not shown, and only the objects and the windows go through the motions. The screen looks at
// what the layers showed in their latest span, so if they are ahead, it first catches up with them.
void PPU::draw() {
  uint beam = halfDot();
  if (beam <= drawn) return;
  if (layersDrawn < beam) {
    if (drawn < layersDrawn) drawScreen(layersDrawn);
    drawLayers(beam);
  }
  drawScreen(beam);
}

// The backgrounds and the objects, which do not look at the palette.
void PPU::drawLayers(uint halfDot) {
  Span halves{layersDrawn, halfDot};
  if (halves.empty()) return;
  layersDrawn = halves.end;
  if (vcounter() != 0) {
    for (auto* background : backgrounds()) {
      if (!background->dormant() || halfDot == HalfDots) background->run(halfDot);
    }
  }
  Span columns{std::max(halves.begin / 2, LeadInDots), halves.end / 2};
  if (!columns.empty()) obj.run(columns);
}

// The rest is done in the second half of each visible dot.
void PPU::drawScreen(uint halfDot) {
  Span halves{drawn, halfDot};
  if (halves.empty()) return;
  drawn = halves.end;
  const Span stretch{std::max(halves.begin / 2, LeadInDots), halves.end / 2};
  bool shown = vcounter() != 0 && !stretch.empty();
  if (shown) screen.prepare();
  for (Span columns = stretch; !columns.empty();) {
    // Where the layers are ahead, no register has changed as far as they have gone, and the windows can
    // decide as far at once.
    if (columns.begin < windowsSettled.begin || columns.end > windowsSettled.end) {
      windowsSettled = window.run({columns.begin, std::max(columns.end, layersDrawn / 2)});
    }
    Span alike{columns.begin, std::min(columns.end, windowsSettled.end)};
    if (shown) screen.run(alike);
    columns.begin = alike.end;
  }
  if (shown) screen.latchPaletteAddress(stretch);
}

// A layer's pixels come out the same whether it is drawn in one span or in many, as long as nothing that it
// looks at changes meanwhile. The layers never get ahead of the beam: it reaches `until` with the last byte.
uint PPU::drawLayersAhead(uint until) {
  catchUp();
  if (!activeDisplay()) return until;
  bool yetToBegin = vcounter() < DrawnLines && hcounter() < ClocksBeforeDots;
  if (drawn == HalfDots) return yetToBegin ? ClocksBeforeDots : until;
  draw();
  drawLayers(halfDotAt(until));
  return until;
}

// Before a change to the backgrounds themselves, the dormant ones must reach the beam as well.
void PPU::drawEveryLayer() {
  draw();
  if (vcounter() == 0) return;
  for (auto* background : backgrounds()) background->run(drawn);
}

void PPU::scanline() {
  if (vcounter() == 0) frame();
  obj.scanline();
  screen.scanline();
}

void PPU::frame() {
  obj.frame();
  display = {io.interlace, io.overscan};
}

// A picture without overscan is centred: it takes in seven lines of the border above it.
void PPU::refresh() {
  const uint32* picture = display.overscan ? output : output - 14 * OutputWidth;
  Emulator::video.refresh(picture, OutputWidth * sizeof(uint32), OutputWidth, OutputHeight);
}

bool PPU::load(const Markup::Node& node) {
  ppu1.version = 1;
  ppu2.version = std::clamp<uint64>(node["ppu2/version"].natural(), 1, 3);
  vram.mask = node["ppu1/ram/size"].natural() == 0x10000 ? 0xffff : 0x7fff;
  screen.math = {};  // outlasts a power cycle, but belongs to the previous game
  return true;
}

void PPU::power(bool reset) {
  create(Enter, system.cpuFrequency());
  PPUcounter::reset();
  pending = slack = 0;
  drawn = layersDrawn = HalfDots;
  windowsSettled = {};
  if (!system.restoring()) clearPicture();

  // Mapped after the cartridge, and nothing maps over these ports later: the S-CPU's DMA hands the bytes for
  // them straight to writeIO.
  if (!system.mapped()) {
    bus.map(bindMember<&PPU::readIO>(this), bindMember<&PPU::writeIO>(this), "00-3f,80-bf:2100-213f");
  }

  // The reset line only blanks the display: memories, registers and latches keep what they held.
  if (reset) {
    io.forceBlank = true;
    return frame();
  }
  // A state replaces the video RAM that the console is fitted with, and the rest is never read.
  if (!system.restoring()) random.array(reinterpret_cast<uint8*>(vram.data), sizeof vram.data);
  powerRegisters();
  for (auto* background : backgrounds()) background->power();
  obj.power();
  window.power();
  screen.power();
  frame();
}

// Most registers come up holding whatever they happen to settle on.
void PPU::powerRegisters() {
  ppu1.openBus = random.bias(0xff);
  ppu2.openBus = random.bias(0xff);

  latch = {};
  latch.vramData = random();
  latch.oamLow = random();
  latch.cgramLow = random();
  latch.scrollByte = random();
  latch.scrollFine = random();
  latch.mode7Byte = random();

  io = {};
  io.forceBlank = true;
  io.oamBaseAddress = random();
  io.oamAddress = random();
  io.oamRotation = random();
  io.mode7HOffset = random();
  io.mode7VOffset = random();
  io.vramIncrementHigh = random.bias(1);
  io.vramRemap = random();
  io.vramStep = 1;
  io.vramAddress = random();
  io.mode7Repeat = random();
  io.mode7VFlip = random();
  io.mode7HFlip = random();
  for (auto* value : {&io.mode7A, &io.mode7B, &io.mode7C, &io.mode7D, &io.mode7X, &io.mode7Y}) {
    *value = random();
  }
  io.cgramAddress = random();
  io.cgramHigh = random();
  io.extBackground = random();
  io.pseudoHires = random();
}

}  // namespace SuperFamicom
