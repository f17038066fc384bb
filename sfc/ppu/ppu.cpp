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
constexpr uint ClocksAfterDots = 14;
constexpr uint ClocksToFetchEnd = 1230;

constexpr uint FrameEndLine = 241;

}  // namespace

void PPU::Enter() {
  while (true) {
    scheduler.synchronize();
    ppu.main();
  }
}

// One whole line.
void PPU::main() {
  scanline();
  step(ClocksBeforeDots);
  for (auto* background : backgrounds()) background->begin();

  if (vcounter() < DrawnLines) {
    drawDots();
    step(ClocksAfterDots);
    obj.tilefetch();
  } else {
    step(ClocksToFetchEnd - ClocksBeforeDots);
  }
  step(lineClocks() - ClocksToFetchEnd);
}

void PPU::step(uint clocks) {
  for (uint ticks = clocks / 2; ticks; ticks--) {
    tick(2);
    Thread::step(2);
    synchronize(cpu);
  }
}

void PPU::drawDots() {
  for (int dot = -LeadInDots; dot < 256; dot++) {
    runBackgrounds(true);
    step(2);
    runBackgrounds(false);
    if (dot >= 0) {
      obj.run();
      window.run();
      if (vcounter() != 0) screen.run();
    }
    step(2);
  }
}

void PPU::runBackgrounds(bool firstHalf) {
  if (vcounter() == 0) return;
  for (auto* background : backgrounds()) background->run(firstHalf);
}

void PPU::scanline() {
  if (vcounter() == 0) frame();
  obj.scanline();
  window.scanline();
  screen.scanline();
  if (vcounter() == FrameEndLine) scheduler.exit(Emulator::Scheduler::Event::Frame);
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
  std::fill_n(output, OutputWidth * OutputHeight, 0);

  bus.map(bindMember<&PPU::readIO>(this), bindMember<&PPU::writeIO>(this), "00-3f,80-bf:2100-213f");

  if (!reset) random.array(reinterpret_cast<uint8*>(vram.data), sizeof vram.data);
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
