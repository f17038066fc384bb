#include "sfc/coprocessor/sa1/sa1.hpp"

#include <algorithm>
#include <utility>

#include "sfc/cpu/cpu.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

SA1 sa1;

void SA1::Enter() {
  // Between instructions, the SA-1 is parked only on the way to a safe point.
  loop([] {
    sa1.main();
    if (scheduler.safePointNear()) sa1.countDeferred();
  });
}

// Flattened, the instruction set is compiled here a second time, for the SA-1 alone: every bus cycle is then
// known to be the SA-1's, and the common case of each is inlined in place of a call through the hooks that
// the S-CPU shares. The rarer ways stay out of line, so that the copy stays a fraction of a megabyte. As in
// the S-CPU, there is one copy for each pair of widths, which runs until the widths change, so that no one
// function takes the compiler minutes. False once the run is to end.
template <typename MWord, typename XWord>
[[gnu::noinline, gnu::flatten]] bool SA1::runInstructions() {
  do {
    instruction<MWord, XWord>();
    if (leave) return false;
  } while (hasWidths<MWord, XWord>());
  return true;
}

bool SA1::runInstructions() {
  return withWidths(
      [this]<typename MWord, typename XWord>(MWord, XWord) { return runInstructions<MWord, XWord>(); });
}

[[gnu::flatten]] void SA1::main() {
  if (r.wai) return instructionWait();
  if (r.stp) return instructionStop();
  if (toSA1.wait || toSA1.reset) {
    countDeferred();
    skipTicks(std::min(quietTicks(), (turn(cpu) - 1) / ClocksPerTick));
    endQuiet();
    tick();
    return synchronizeCPU();
  }
  if (interruptDue) {
    interruptDue = false;
    return interrupt();
  }
  // Until an interrupt is due, the S-CPU holds the SA-1 or a safe point is wanted, the way back through the
  // loop would only lead here again. Only the SA-1's own interrupt poll and a write to CCNT change the first
  // two, and the scheduler's mode changes only while the SA-1 has given way; each of these ends the run, and
  // the way back through the loop looks again. WAI and STP leave an instruction still waiting only on the way
  // to a safe point, which the loop then reaches.
  leave = false;
  while (runInstructions()) {
  }
}

// Each of these acts only on the thread that may be ahead: both processors run the registers' code, and with
// it the DMA unit's. While even the end of the SA-1's quiet stretch lies behind the S-CPU, the SA-1 cannot be
// ahead, and its ticks need not be counted yet: they are counted wherever the S-CPU or the timer could see
// them.
void SA1::synchronizeCPU() {
  if (quietEnd < cpu.clock()) return;
  countDeferred();
  if (active()) giveWay();
}

void SA1::giveWay() {
  synchronize(cpu);
  leave = true;
}

void SA1::synchronizeSA1() {
  if (cpu.active()) cpu.synchronize(*this);
}

// Between the points where the S-CPU could see the SA-1's clock, its time, and the timer's, need not be
// counted one tick at a time. A tick that would neither reach the end of the SA-1's stretch of 256 nor a
// carry or match of the timer is only counted as deferred; the deferred ticks are added before the SA-1 next
// gives way to the S-CPU, stops for a safe point, or touches the timer, or a shared memory or a register
// while it may be ahead, so that no one ever sees them missing. A deferred tick costs one decrement.
inline void SA1::tick() {
  if (--slack < 0) [[unlikely]]
    countTick();
}

[[gnu::noinline]] void SA1::countTick() {
  slack = 0;
  countDeferred();
  step(ClocksPerTick);
  if (++tickCounter == 0) [[unlikely]]
    giveWay();
  timer.hcounter += ClocksPerTick;
  if (timer.hcounter >= timer.nextEvent) [[unlikely]]
    timerEvent();
  quiet = slack = quietTicks();
  quietEnd = clock() + scalar() * quiet * ClocksPerTick;
}

void SA1::countDeferred() {
  uint deferred = quiet - slack;
  if (!deferred) return;
  skipTicks(deferred);
  quiet = slack;
}

void SA1::endQuiet() { quiet = slack = 0; }

[[gnu::noinline]] void SA1::timerEvent() {
  timer.carry();
  if (timer.matches()) toSA1.timer.raise();
  timer.plan();
}

// How many of the coming ticks will do nothing but count.
uint SA1::quietTicks() const {
  if (timer.hcounter >= timer.nextEvent) return 0;
  return std::min(255u - tickCounter, (timer.nextEvent - timer.hcounter - 1) / ClocksPerTick);
}

void SA1::skipTicks(uint count) {
  step(count * ClocksPerTick);
  tickCounter += count;
  timer.hcounter += count * ClocksPerTick;
}

void SA1::Timer::carry() {
  if (linear) {
    vcounter = (vcounter + hcounter / lineClocks()) & 0x1ff;
    hcounter %= lineClocks();
  } else if (hcounter >= lineClocks()) {
    hcounter = 0;
    if (++vcounter >= lines) vcounter = 0;
  }
}

void SA1::Timer::plan() {
  uint target = hcnt * 4;
  nextEvent = hEnable && target > hcounter ? std::min(target, lineClocks()) : lineClocks();
}

// Without a horizontal position, it fires at the start of the line.
bool SA1::Timer::matches() const {
  if (!hEnable && !vEnable) return false;
  return hcounter == (hEnable ? hcnt * 4 : 0) && (!vEnable || vcounter == vcnt);
}

// An idle cycle is nearly always a quiet tick.
void SA1::idle() {
  if (--slack < 0) [[unlikely]]
    idleCycle();
}

// Once WAI or STP has polled in vain, so would every poll before the timer or the S-CPU next acts. The wait
// spends what is left of a quiet stretch one poll at a time, which counts the same, and from then on comes
// here at each poll, to skip whatever is quiet by then.
[[gnu::noinline, gnu::flatten]] void SA1::idleCycle() {
  slack = 0;
  bool waiting = (r.wai || r.stp) && !interruptDue && !synchronizing();
  if (waiting) {
    countDeferred();
    skipTicks(quietTicks());
    endQuiet();
  }
  tick();
  if (waiting) endQuiet();
}

// Spends the time of a bus cycle, after its first tick. BW-RAM runs at half the speed of everything else.
SA1::Area SA1::access(uint24 address) {
  Area area = decodeArea(address);
  if (area == Area::BWRAMWindow || area == Area::BWRAM || area == Area::Bitmap) tick();
  return area;
}

// Most reads are of ROM, which costs one tick and nothing that the S-CPU could see. A tick that is not quiet
// may let the S-CPU run and change the mapping, so the page is looked up after it.
uint8 SA1::read(uint24 address) {
  tick();
  if (const uint8* page = romPages[address / PageSize]) [[likely]]
    return page[address % PageSize];
  return readCycle(address);
}

[[gnu::noinline, gnu::flatten]] uint8 SA1::readCycle(uint24 address) {
  Area area = access(address);
  return busRead(area, address, r.mdr);
}

// Out of line: inlined at every store, it would double the size of the SA-1's instruction set for little.
[[gnu::noinline, gnu::flatten]] void SA1::write(uint24 address, uint8 data) {
  tick();
  Area area = access(address);
  busWrite(area, address, r.mdr = data);
}

void SA1::lastCycle() {
  if (toSA1.nmiLine && !toSA1.nmi.clear) {
    toSA1.nmi.clear = true;  // an NMI is taken only once
    return latchInterrupt(toSA1.nmi, toSA1.cnv);
  }
  if (r.p.i) return;
  if (toSA1.timer.enable && !toSA1.timer.clear) return latchInterrupt(toSA1.timer, toSA1.civ);
  if (toSA1.dma.enable && !toSA1.dma.clear) return latchInterrupt(toSA1.dma, toSA1.civ);
  if (toSA1.irqLine && !toSA1.irq.clear) return latchInterrupt(toSA1.irq, toSA1.civ);
}

void SA1::latchInterrupt(Source& source, uint16 vector) {
  source.flag = true;
  interruptDue = leave = true;
  r.vector = vector;
  r.wai = false;
}

// The vectors in ROM are the S-CPU's. The SA-1 has its handlers' addresses in registers.
void SA1::interrupt() {
  beginInterrupt();
  r.pc = r.vector;
}

bool SA1::Source::raise() {
  flag = true;
  if (enable) clear = false;
  return enable;
}

bool SA1::Source::setEnable(bool level) {
  bool wasEnabled = std::exchange(enable, level);
  return flag && !wasEnabled && raise();
}

void SA1::Source::setClear(bool level) {
  clear = level;
  if (clear) flag = false;
}

// It comes up held in reset, until the S-CPU has given it an address to start from.
void SA1::power() {
  WDC65816::power();
  create(Enter, system.cpuFrequency());
  for (uint address = 0; address < iram.size(); address++) iram.write(address, 0);

  tickCounter = 0;
  endQuiet();
  quietEnd = NoQuietEnd;
  interruptDue = false;
  cpubwram.converting = false;
  toSA1 = {};
  toCPU = {};
  timer = {};
  timer.lines = system.region() == System::Region::PAL ? 312 : 262;
  mapping = {};
  mapROM();
  dma = {};
  arithmetic = {};
  bitReader = {};
}

void SA1::unload() {
  loromPieces = {};
  romPages = {};
  rom.reset();
  iram.reset();
  bwram.reset();
}

}  // namespace SuperFamicom
