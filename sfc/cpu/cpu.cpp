#include "sfc/cpu/cpu.hpp"

#include <algorithm>

#include "sfc/memory/bus.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

CPU cpu;

CPU::CPU() { PPUcounter::scanline = {&CPU::scanline, this}; }

void CPU::Enter() {
  loop([] { cpu.main(); }, [] { cpu.settle(); }, [] {});
}

// Flattened, every bus cycle of the instruction set is known to be this chip's, and the common case of each
// is inlined in place of a call through the hooks; the slow ways stay out of line. There is one copy for each
// pair of widths, which runs until the widths change: a single copy of all four would take the compiler
// minutes to optimise. False once a safe point is near.
template <typename MWord, typename XWord>
[[gnu::noinline, gnu::flatten]] bool CPU::runInstructions() {
  do {
    if (stepDue) beginStep();
    instruction<MWord, XWord>();
    if (scheduler.safePointNear()) return false;
  } while (hasWidths<MWord, XWord>());
  return true;
}

bool CPU::runInstructions() {
  return withWidths(
      [this]<typename MWord, typename XWord>(MWord, XWord) { return runInstructions<MWord, XWord>(); });
}

// A step runs instructions for as long as no safe point is near, as the thread's loop would between them
// do nothing else. WAI and STP only come back with their flag still set once a safe point is near.
[[gnu::flatten]] void CPU::main() {
  if (dma.stage == DmaStage::InDma) [[unlikely]]
    return replayToDma();
  if (r.wai) return instructionWait();
  if (r.stp) return instructionStop();
  while (runInstructions()) {
  }
}

[[gnu::noinline]] void CPU::beginStep() {
  uint8 due = std::exchange(stepDue, 0);
  bool record = due & RecordDue && dma.stage == DmaStage::Due;
  if (due & InterruptDue) return takeInterrupt(record);
  if (record) keepRecord(false);
}

void CPU::takeInterrupt(bool record) {
  if (nmi.latched) {
    nmi.latched = false;
    enterInterrupt(r.e ? 0xfffa : 0xffea, record);
  } else if (irq.latched) {
    irq.latched = false;
    enterInterrupt(r.e ? 0xfffe : 0xffee, record);
  } else if (powerOnDue) {
    constexpr uint PowerOnClocks = 186;
    powerOnDue = false;
    step(PowerOnClocks);
    setByte(r.pc, 0, bus.read(0xfffc, r.mdr));
    setByte(r.pc, 1, bus.read(0xfffd, r.mdr));
  } else if (record) {
    keepRecord(false);
  }
}

void CPU::enterInterrupt(uint16 vector, bool record) {
  r.vector = vector;
  if (record) keepRecord(true);
  interrupt();
}

// WAI and STP may never end, so a save interrupts them; the next step takes them up again. A replay goes
// through them to its DMA.
bool CPU::synchronizing() {
  settle();
  return scheduler.safePointWanted() && dma.stage != DmaStage::Replaying;
}

uint8 CPU::readDisassembler(uint24 address) { return bus.read(address, r.mdr); }

bool CPU::load(Markup::Node system) {
  revision = std::clamp<uint128>(toNatural(system["cpu/version"].text()), 1, 2);
  return true;
}

void CPU::power(bool reset) {
  reset ? WDC65816::reset() : WDC65816::power();
  create(Enter, system.cpuFrequency());
  coprocessorThreads.reset();
  PPUcounter::reset();
  if (!system.mapped()) mapBus();
  // A state replaces work RAM whole.
  if (!reset && !system.restoring()) random.array(workRam.data(), workRam.size());

  replan();
  unsettled = 0;
  stepDue = InterruptDue;
  powerOnDue = true;
  interruptLock = resetDue = false;
  timing = {.lineLength = lineClocks(),
            .refreshPosition = revision == 1 ? 530u : 538u,
            .hdmaInitPosition = revision == 1 ? 20u : 12u};
  nmi = irq = {};
  requests = {};
  pendingWrite = {};
  dma = {};
  if (reset) return resetRegisters();
  joypads = {};
  io = {};
  selectRomTiming();
  alu = {};
  channels = {};
}

// The reset line turns off the interrupts, the joypad reader, both kinds of DMA and the fast ROM timing, and
// raises the I/O port. The rest are latches that it does not reach: the work RAM port's address, the timer
// positions, the multiplier's and divider's operands and results, the joypads last read, and the channels'
// registers.
void CPU::resetRegisters() {
  joypads = {.joy = joypads.joy};
  io = {.wmadd = io.wmadd, .htime = io.htime, .vtime = io.vtime};
  selectRomTiming();
  for (Channel& channel : channels) {
    channel.dmaEnable = channel.hdmaEnable = false;
    channel.hdmaDone = channel.hdmaTransfer = false;
  }
}

void CPU::mapBus() {
  bus.map(bindMember<&CPU::readAPU>(this), bindMember<&CPU::writeAPU>(this), "00-3f,80-bf:2140-217f");
  bus.map(bindMember<&CPU::readCPU>(this), bindMember<&CPU::writeCPU>(this),
          "00-3f,80-bf:2180-2183,4016-4017,4200-421f");
  bus.map(bindMember<&CPU::readDMA>(this), bindMember<&CPU::writeDMA>(this), "00-3f,80-bf:4300-437f");
  bus.mapMemory(workRam, true, "00-3f,80-bf:0000-1fff", 0x2000);
  bus.mapMemory(workRam, true, "7e-7f:0000-ffff", 0x20000);
}

}  // namespace SuperFamicom
