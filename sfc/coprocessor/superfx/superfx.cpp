#include "sfc/coprocessor/superfx/superfx.hpp"

#include <algorithm>
#include <utility>

#include "sfc/cpu/cpu.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

SuperFX superfx;

namespace {

// Whether a count that was running has now run out.
bool expires(uint& count, uint clocks) {
  if (!count) return false;
  count -= std::min(count, clocks);
  return !count;
}

}  // namespace

void SuperFX::Enter() {
  while (true) {
    scheduler.synchronize();
    superfx.main();
  }
}

void SuperFX::main() {
  if (!sfr.g) return step(IdleClocks);

  uint8 opcode = pipeline;
  prefetch();
  instruction(opcode);

  if (std::exchange(r[14].modified, false)) updateROMBuffer();
  // After a jump the pipeline still holds the byte that follows it: the delay slot.
  if (!std::exchange(r[15].modified, false)) r[15] = r[15] + 1;
}

// The two buffers work alongside the program.
void SuperFX::step(uint clocks) {
  if (expires(romBufferClocks, clocks)) fillROMBuffer();
  if (expires(ramBufferClocks, clocks)) drainRAMBuffer();
  Thread::step(clocks);
  synchronize(cpu);
}

void SuperFX::stop() { cpu.r.irq = true; }

void SuperFX::power() {
  GSU::power();
  create(Enter, system.cpuFrequency());

  cache = {};
  for (PixelCache& pixels : pixelCache) pixels = {.offset = 0xffff};
  romBufferClocks = 0;
  romBufferData = 0;
  fillingROMBuffer = false;
  ramBufferClocks = 0;
  ramBufferAddress = 0;
  ramBufferData = 0;
}

void SuperFX::unload() {
  rom.reset();
  ram.reset();
}

void SuperFX::serialize(serializer& s) {
  GSU::serialize(s);
  Thread::serialize(s);
  s(ram);
  // Waiting out a buffer is a single step, which must not carry the clock far away.
  romBufferClocks = std::min(romBufferClocks, SlowAccessClocks);
  ramBufferClocks = std::min(ramBufferClocks, SlowAccessClocks);
}

}  // namespace SuperFamicom
