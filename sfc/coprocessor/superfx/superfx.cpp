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
  loop([] { superfx.main(); }, [] { superfx.settleTurn(); }, [] { superfx.giveUpTurn(); });
}

// What the last instruction took of the new turn goes on the thread's clock, so that the others see where
// the chip is.
void SuperFX::settleTurn() {
  settle();
  Thread::step(turnClocks - clocksLeft);
  turnClocks = clocksLeft;
}

// At the safe point the chip holds no turn: a turn is not part of a state, so the machine must go on from
// there as one that has loaded the state does.
void SuperFX::giveUpTurn() {
  turnClocks = clocksLeft = 0;
  plan();
}

// The S-CPU only runs, and the thread's safe point can only be wanted, once the turn has ended. Until then
// the instructions follow one another here.
void SuperFX::main() {
  if (!sfr.g) return rest();
  turnEnded = false;
  do {
    if (!beginStretch()) {
      uint8 opcode = pipeline;
      prefetch();
      instruction(opcode);
      retire();
      continue;
    }
    uint8 opcode = pipeline;
    lazyPipeline = true;
    while (true) {
      // The fetch, which leaves the pipeline in the byte before `nextCached`.
      nextCached++;
      // A STOP ends the stretch, and so does a jump that leaves the cache. A prefix writes no register, R15
      // and R14 included.
      bool executed = instruction(opcode);
      if (executed) {
        retireR14();
        if (r[15].modified) [[unlikely]] {
          r[15].modified = false;
          if (followJump(opcode)) continue;
          break;
        }
      }
      // Each fetch would clear the mark that stepping R15 leaves, so it is only made where the stretch ends.
      r[15].value++;
      if (!inStretch()) {
        r[15].modified = true;
        break;
      }
      if (executed && nextCached[-1].prefixes) takePrefixes();
      opcode = cachedPipeline();
    }
    endStretch();
  } while (sfr.g && !turnEnded);
  settle();
}

// Most of a program's time goes to opcodes in valid lines of the cache. Such a fetch only reads the cache
// and spends a cycle, and the next is just the same, from the next byte, until the program jumps or stops,
// the cache is flushed, or the turn ends (after which the S-CPU may have written to the chip). So a stretch
// of them reaches as far as the valid lines ahead, and its cycles are taken from `slack` when something
// needs the time. It stops short of the cycle that would take the last of `slack`, which only step() may
// spend, unless what runs out is a read of the ROM buffer (see finishROMRead()). R14 as the S-CPU left it is
// read from after the next instruction, which may be a prefix, so such a read is left to the instructions one
// at a time.
bool SuperFX::beginStretch() {
  if (!sfr.g || r[14].modified || !aimStretch()) return false;
  // Only a jump writes R15, and it ends the stretch or aims it anew, so the mark that each fetch would clear
  // is cleared once.
  r[15].modified = false;
  return true;
}

// Points the stretch at R15, as far as the valid lines of the cache and the counts reach.
bool SuperFX::aimStretch() {
  uint16 offset = r[15] - cbr;
  if (offset >= cache.Size) return false;
  uint line = offset / cache.LineSize;
  uint lines = cache.validRun(line);
  if (!lines) return false;
  settledTo = nextCached = &cache.fetches[offset];
  stretchEnd = &cache.fetches[(line + lines) * cache.LineSize];
  shortenStretch();
  return inStretch();
}

// A jump into valid lines of the cache goes on with a stretch from there, just as the next would begin: the
// delay slot is already in the pipeline, so it runs first, and the fetch after it takes the target.
bool SuperFX::followJump(uint8& opcode) {
  if (!lazyPipeline) return false;
  opcode = cachedPipeline();
  endStretch();
  if (!aimStretch()) return false;
  lazyPipeline = true;
  return true;
}

// Nearly every instruction clears the prefix, and the prefixes that follow it in its line of the cache only
// select registers and a mode, and fetch: such a run, found when the line was loaded, is taken at once, as
// long as the stretch goes on past its last fetch, so that nothing can look at the chip in between. Out of
// line, it costs the instructions that no run follows only the test of the mark.
[[gnu::noinline]] void SuperFX::takePrefixes() {
  const InstructionCache::Fetch& first = nextCached[-1];
  if (first.prefixes >= stretchEnd - nextCached || !prefix.clear()) return;
  prefix = first.selects;
  r[15].value += first.prefixes;
  nextCached += first.prefixes;
}

void SuperFX::settleStretch() {
  uint clocks = (nextCached - settledTo + owedCycles) << cycleShift();
  settledTo = nextCached;
  owedCycles = 0;
  // The fetches stop short of the end of every count but a read of the ROM.
  if (clocks && clocks >= slack) [[unlikely]]
    return finishROMRead(clocks);
  slack -= clocks;
}

void SuperFX::shortenStretch() {
  uint reach = slack + romReadLeeway;
  uint limit = reach ? (reach - 1) >> cycleShift() : 0;
  stretchEnd = nextCached + std::min(uint(stretchEnd - nextCached), limit);
}

// A read of the ROM into the ROM buffer that ends during a cached fetch finds R14 and ROMBR as they were when
// it began: a write to R14 starts a new read once its instruction is over, and ROMB waits for the read. The
// ROM cannot change in the chip's turn, and with the bus granted the read does not wait, so the read can be
// made any time later from its own address, until something looks at the buffer: a stretch may take the
// fetches past its end, and whatever settles the counts then makes it.
[[gnu::noinline]] void SuperFX::finishROMRead(uint clocks) {
  uint elapsed = horizon - slack + clocks;
  clocksLeft -= int(elapsed);
  if (ramBufferClocks) ramBufferClocks -= elapsed;
  romBufferClocks = 0;
  sfr.r = false;
  romBufferData = read(rombr << 16 | romReadAddress);
  plan();
}

void SuperFX::endStretch() {
  settleStretch();
  settledTo = stretchEnd = nextCached;
  if (lazyPipeline) {
    lazyPipeline = false;
    pipeline = cachedPipeline();
  }
}

void SuperFX::retire() {
  retireR14();
  // After a jump the pipeline still holds the byte that follows it: the delay slot.
  if (r[15].modified) {
    r[15].modified = false;
  } else {
    r[15] = r[15] + 1;
  }
}

void SuperFX::retireR14() {
  if (r[14].modified) [[unlikely]] {
    r[14].modified = false;
    updateROMBuffer();
  }
}

// Whole cycles that the rest of a stretch has room for, such as the multiplier's, are owed by the stretch
// like fetches of its bytes, and it ends that much sooner. They finish no count but a read of the ROM, which
// stays as exact as it is for the fetches (see finishROMRead()); only a wait for the ROM buffer must not be
// owed, as it looks at the buffer at once.
void SuperFX::step(uint clocks) {
  uint cycles = clocks >> cycleShift();
  if (cycles <= uint(stretchEnd - nextCached) && cycles << cycleShift() == clocks) [[likely]] {
    owedCycles += cycles;
    stretchEnd -= cycles;
    return;
  }
  stepNow(clocks);
}

// Nothing else runs during the chip's turn, so its clocks are counted down, and reach the thread at the end.
// Clocks that finish none of the counts only need to be taken from each of them once a count is wanted;
// until then they are taken from `slack` alone.
void SuperFX::stepNow(uint clocks) {
  settleStretch();
  if (clocks < slack) [[likely]] {
    slack -= clocks;
    if (inStretch()) shortenStretch();
    return;
  }
  settle();
  slack = horizon = 0;
  if (buffersBusy()) [[unlikely]]
    runBuffers(clocks);
  clocksLeft -= int(clocks);
  if (clocksLeft <= 0) [[unlikely]]
    return endTurn();
  plan();
}

// Brings the counts up to date with the clocks taken from `slack`.
void SuperFX::settle() {
  settleStretch();
  uint clocks = horizon - slack;
  clocksLeft -= int(clocks);
  if (romBufferClocks) romBufferClocks -= clocks;
  if (ramBufferClocks) ramBufferClocks -= clocks;
  horizon = slack;
}

// Of settled counts: the clocks that can pass before one of them runs out.
void SuperFX::plan() {
  int nearest = clocksLeft;
  if (ramBufferClocks) nearest = std::min(nearest, int(ramBufferClocks));
  uint fetchable = std::max(nearest, 0);
  if (romBufferClocks) nearest = std::min(nearest, int(romBufferClocks));
  slack = horizon = std::max(nearest, 0);
  bool romRead = romBufferClocks && scmr.ron && rombr < FirstRAMBank;
  romReadLeeway = romRead ? fetchable - slack : 0;
  if (inStretch()) shortenStretch();
}

// The two buffers work alongside the program.
// A buffer that waits for its bus steps meanwhile, and those steps count for the other buffer too.
[[gnu::noinline]] void SuperFX::runBuffers(uint clocks) {
  if (expires(romBufferClocks, clocks)) {
    fillROMBuffer();
    settle();
  }
  if (expires(ramBufferClocks, clocks)) {
    drainRAMBuffer();
    settle();
  }
}

// The S-CPU may write to the cache before the instruction is over, so the pipeline is taken out of it first.
[[gnu::noinline]] void SuperFX::endTurn() {
  settle();
  endStretch();
  turnEnded = true;
  Thread::step(turnClocks - clocksLeft);
  synchronize(cpu);
  clocksLeft = turnClocks = turn(cpu);
  plan();
}

// Only the S-CPU can start the GSU or grant it a bus. Once the buffers are done, the turn passes in one step.
[[gnu::noinline]] void SuperFX::rest() {
  settle();
  uint passes = buffersBusy() ? 1 : std::max(1u, (clocksLeft + IdleClocks - 1) / IdleClocks);
  step(passes * IdleClocks);
}

// A STOP also ends the stretch of cached fetches.
void SuperFX::stop() {
  if (!cfgr.irqMask) cpu.r.irq = true;
  endStretch();
}

void SuperFX::power() {
  GSU::power();
  create(Enter, system.cpuFrequency());
  clocksLeft = turnClocks = 0;
  slack = horizon = 0;

  cache = {};
  for (PixelCache& pixels : pixelCache) pixels = {.offset = 0xffff};
  romBufferClocks = 0;
  romBufferData = 0;
  romReadAddress = 0;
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
  settle();
  GSU::serialize(s);
  Thread::serialize(s);
  s(ram);
  // Waiting out a buffer is a single step, which must not carry the clock far away.
  romBufferClocks = std::min(romBufferClocks, SlowAccessClocks);
  ramBufferClocks = std::min(ramBufferClocks, SlowAccessClocks);
  romReadAddress = r[14];
  plan();
  takeROM();
}

}  // namespace SuperFamicom
