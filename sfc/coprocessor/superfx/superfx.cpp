#include "sfc/coprocessor/superfx/superfx.hpp"

#include <algorithm>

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

[[gnu::flatten]] void SuperFX::Enter() {
  while (true) {
    scheduler.synchronize();
    superfx.main();
  }
}

void SuperFX::main() {
  if (!sfr.g) return rest();

  uint8 opcode = pipeline;
  prefetch();
  instruction(opcode);

  if (r[14].modified) {
    r[14].modified = false;
    updateROMBuffer();
  }
  // After a jump the pipeline still holds the byte that follows it: the delay slot.
  if (r[15].modified) {
    r[15].modified = false;
  } else {
    r[15] = r[15] + 1;
  }
}

// Nothing else runs during the chip's turn, so its clocks are counted down, and reach the thread at the end.
void SuperFX::step(uint clocks) {
  if (buffersBusy()) [[unlikely]]
    runBuffers(clocks);
  clocksLeft -= int(clocks);
  if (clocksLeft <= 0) [[unlikely]]
    endTurn();
}

// The two buffers work alongside the program.
[[gnu::noinline]] void SuperFX::runBuffers(uint clocks) {
  if (expires(romBufferClocks, clocks)) fillROMBuffer();
  if (expires(ramBufferClocks, clocks)) drainRAMBuffer();
}

[[gnu::noinline]] void SuperFX::endTurn() {
  Thread::step(turnClocks - clocksLeft);
  synchronize(cpu);
  clocksLeft = turnClocks = turn(cpu);
}

// Only the S-CPU can start the GSU or grant it a bus. Once the buffers are done, the turn passes in one step.
[[gnu::noinline]] void SuperFX::rest() {
  uint passes = buffersBusy() ? 1 : std::max(1u, (clocksLeft + IdleClocks - 1) / IdleClocks);
  step(passes * IdleClocks);
}

void SuperFX::stop() { cpu.r.irq = true; }

void SuperFX::power() {
  GSU::power();
  create(Enter, system.cpuFrequency());
  clocksLeft = turnClocks = 0;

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
