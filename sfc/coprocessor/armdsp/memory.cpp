// The ARM's address space: eight regions chosen by the top three address bits, each mirrored throughout.
#include <cstring>

#include "sfc/coprocessor/armdsp/armdsp.hpp"

namespace SuperFamicom {

namespace {

enum Region : uint { ProgramROM = 0, BridgeRegisters = 2, Constant = 3, DataROM = 5, ProgramRAM = 7 };

Region region(uint32 address) { return Region(address >> 29); }

// The memories answer only words and bytes.
template <size_t Size>
uint32 readMemory(const std::array<uint8, Size>& memory, uint mode, uint32 address) {
  uint32 word = 0;
  if (mode & ArmDSP::Word) std::memcpy(&word, &memory[address & (Size - 4)], 4);
  if (mode & ArmDSP::Byte) word = memory[address & (Size - 1)];
  return word;
}

template <size_t Size>
void writeMemory(std::array<uint8, Size>& memory, uint mode, uint32 address, uint32 word) {
  if (mode & ArmDSP::Word) std::memcpy(&memory[address & (Size - 4)], &word, 4);
  if (mode & ArmDSP::Byte) memory[address & (Size - 1)] = word;
}

}  // namespace

uint32 ArmDSP::get(uint mode, uint32 address) {
  step(1);
  if (region(address) == ProgramROM) [[likely]]
    return readMemory(programROM, mode, address);
  switch (region(address)) {
  case BridgeRegisters: return readBridge(address);
  case Constant: return 0x40404001;
  case DataROM: return readMemory(dataROM, mode, address);
  case ProgramRAM: return readMemory(programRAM, mode, address);
  // Nothing drives the bus: it still holds the last fetch.
  default: return runningFromROM ? romWord(pipeline.fetch.address) : pipeline.fetch.instruction;
  }
}

void ArmDSP::set(uint mode, uint32 address, uint32 word) {
  step(1);
  written = true;
  if (region(address) == BridgeRegisters) writeBridge(address, word);
  if (region(address) == ProgramRAM) writeMemory(programRAM, mode, address, word);
}

}  // namespace SuperFamicom
