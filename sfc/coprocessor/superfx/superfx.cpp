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
  if (!beginStretch()) {
    uint8 opcode = pipeline;
    prefetch();
    instruction(opcode);
    return retire();
  }
  do {
    while (fetchesLeft) {
      uint8 opcode = pipeline;
      fetchCached();
      instruction(opcode);
      // A jump leaves the stretch, and so does a STOP.
      if (r[15].modified || !sfr.g) endStretch();
      retire();
    }
    endStretch();
  } while (beginStretch());
}

// Most of a program's time goes to opcodes in valid lines of the cache. Such a fetch only reads the cache
// and spends a cycle, and the next is just the same, from the next byte, until the program jumps or stops,
// the cache is flushed, or the turn ends (after which the S-CPU may have written to the chip). So a stretch
// of them reaches as far as the valid lines ahead, and its cycles are counted when something needs the time
// of the turn. It stops short of the turn's last clock, which only step() may spend.
// Within a stretch the thread does not come back to its safe point, which is never wanted there: a turn on
// the way to one is a single clock, too short for a stretch.
bool SuperFX::beginStretch() {
  uint16 offset = r[15] - cbr;
  if (!sfr.g || offset >= cache.Size || !cache.valid[offset / cache.LineSize]) return false;
  uint line = offset / cache.LineSize + 1;
  while (line < std::size(cache.valid) && cache.valid[line]) line++;
  stretchLength = fetchesLeft = std::min(line * cache.LineSize - offset, cyclesToSpare());
  return fetchesLeft;
}

// The cycles that the turn holds before its last clock.
uint SuperFX::cyclesToSpare() const { return clocksLeft > 0 ? uint(clocksLeft - 1) / cycleClocks() : 0; }

void SuperFX::fetchCached() {
  pipeline = cache.bytes[uint16(r[15] - cbr)];
  r[15].modified = false;
  if (buffersBusy()) [[unlikely]]
    return runBuffersInStretch();
  fetchesLeft--;
}

// A buffer needs each cycle as it comes, as it may finish in any of them.
[[gnu::noinline]] void SuperFX::runBuffersInStretch() {
  settleStretch();
  runBuffers(cycleClocks());
  // Waiting for a bus there may have taken the stretch's time, or the turn.
  if (fetchesLeft) {
    stretchLength = fetchesLeft--;
  } else {
    clocksLeft -= int(cycleClocks());
    if (clocksLeft <= 0) endTurn();
  }
}

// Brings `clocksLeft` up to date with the cycles of the stretch so far.
void SuperFX::settleStretch() {
  clocksLeft -= int((stretchLength - fetchesLeft) * cycleClocks());
  stretchLength = fetchesLeft;
}

void SuperFX::endStretch() {
  settleStretch();
  stretchLength = fetchesLeft = 0;
}

void SuperFX::retire() {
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
  settleStretch();
  if (buffersBusy()) [[unlikely]]
    runBuffers(clocks);
  clocksLeft -= int(clocks);
  if (clocksLeft <= 0) [[unlikely]]
    return endTurn();
  if (fetchesLeft) stretchLength = fetchesLeft = std::min(fetchesLeft, cyclesToSpare());
}

// The two buffers work alongside the program.
[[gnu::noinline]] void SuperFX::runBuffers(uint clocks) {
  if (expires(romBufferClocks, clocks)) fillROMBuffer();
  if (expires(ramBufferClocks, clocks)) drainRAMBuffer();
}

[[gnu::noinline]] void SuperFX::endTurn() {
  endStretch();
  Thread::step(turnClocks - clocksLeft);
  synchronize(cpu);
  clocksLeft = turnClocks = turn(cpu);
}

// Only the S-CPU can start the GSU or grant it a bus. Once the buffers are done, the turn passes in one step.
[[gnu::noinline]] void SuperFX::rest() {
  settleStretch();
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
