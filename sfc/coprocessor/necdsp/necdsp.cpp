/*
 * Runs the DSP core as a thread that executes one batch of instructions per turn, as many as bring
 * it up to the S-CPU's time. Each access to a register or the data RAM synchronizes first, so that
 * the S-CPU meets the state the firmware has reached by that moment.
 */
#include "sfc/coprocessor/necdsp/necdsp.hpp"

#include "sfc/cartridge/cartridge.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/memory/words.hpp"

namespace SuperFamicom {

NECDSP necdsp;

void NECDSP::Enter() {
  loop([] { necdsp.main(); });
}

void NECDSP::main() {
  uint clocks = turn(cpu);
  run(clocks);
  step(clocks);
  endStep(cpu);
}

void NECDSP::power() {
  uPD96050::power();
  // Frequency has to be set before this, as the thread takes its rate here.
  create(Enter, Frequency);
}

uint8 NECDSP::read(uint24 address, uint8) {
  cpu.synchronize(*this);
  return address & 1 ? readSR() : readDR();
}

void NECDSP::write(uint24 address, uint8 data) {
  cpu.synchronize(*this);
  address & 1 ? writeSR(data) : writeDR(data);
}

uint8 NECDSP::readRAM(uint24 address, uint8) {
  cpu.synchronize(*this);
  return readDP(address);
}

void NECDSP::writeRAM(uint24 address, uint8 data) {
  cpu.synchronize(*this);
  writeDP(address, data);
}

vector<uint8> NECDSP::firmware() const {
  vector<uint8> image;
  if (!cartridge.has.NECDSP) return image;
  appendWords(image, std::span(programROM).first(programWords()));
  appendWords(image, std::span(dataROM).first(dataROMWords()));
  return image;
}

void NECDSP::serialize(serializer& s) {
  uPD96050::serialize(s);
  Thread::serialize(s);
}

}  // namespace SuperFamicom
