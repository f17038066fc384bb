#include "sfc/coprocessor/hitachidsp/hitachidsp.hpp"

#include "sfc/cartridge/cartridge.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/memory/words.hpp"

namespace SuperFamicom {

HitachiDSP hitachidsp;

void HitachiDSP::Enter() {
  loop([] { hitachidsp.main(); });
}

// Only the S-CPU can start the core or ask for DMA, so neither happens in the middle of a turn.
void HitachiDSP::main() {
  if (io.dmaRequest) return dma();
  uint clocks = turn(cpu);
  for (uint left = clocks; left && !regs.halt;) left = runPage(left);
  step(clocks);
}

// Runs until the program halts or leaves its page, and answers how many of the clocks are left.
// The words come straight from the ROM, by a pointer taken once. The program offset cannot move under it:
// no instruction writes to the chip's bus, its DMA ends before a turn begins, and the S-CPU writes between
// turns, after which the page is looked up afresh.
[[gnu::flatten]] uint HitachiDSP::runPage(uint clocks) {
  if (const uint8* words = pageInROM(io.programOffset + (regs.pc >> 8) * PageSize)) [[likely]]
    return HG51B::runPage(words, clocks);
  bool stays;
  do stays = exec(io.programOffset);
  while (--clocks && stays);
  return clocks;
}

// A DMA may last longer than a frame. Between its bytes, where it stands is in the object, so the thread
// hands the turn over, and may wait, there.
void HitachiDSP::dma() {
  while (io.dmaMoved < io.dmaLength) {
    uint8 data = read(io.dmaSource + io.dmaMoved);
    write(io.dmaTarget + io.dmaMoved, data);
    io.dmaMoved++;
    Thread::step(2);
    endStep(cpu);
    if (scheduler.safePointWanted()) return;
  }
  io.dmaMoved = 0;
  io.dmaRequest = false;
}

void HitachiDSP::step(uint clocks) {
  Thread::step(clocks);
  synchronize(cpu);
}

void HitachiDSP::power() {
  HG51B::power();
  create(Enter, Frequency);
  io = {};
}

void HitachiDSP::unload() {
  rom.reset();
  ram.reset();
  regs = {};
  vectors = {};
}

vector<uint8> HitachiDSP::firmware() const {
  vector<uint8> image;
  if (cartridge.has.HitachiDSP) appendWords(image, std::span(dataROM));
  return image;
}

// A DMA under way is finished first, however far ahead that leads.
void HitachiDSP::serialize(serializer& s) {
  HG51B::serialize(s);
  Thread::serialize(s, Lead::Unbounded);
  s(io, vectors);
}

void HitachiDSP::IO::serialize(serializer& s) {
  s(dmaRequest, dmaSource, dmaLength, dmaTarget, cachePage, programOffset, r7f4c, pageNumber, programCounter);
  s(waitStates, r7f51, r7f52);
  if (s.loading()) dmaLength &= 0xffff;  // no register reaches the third byte
}

}  // namespace SuperFamicom
