// The GSU's bus, and the three things that hide its slowness: the instruction cache, the ROM buffer and the
// RAM buffer.
#include <utility>

#include "sfc/coprocessor/superfx/superfx.hpp"

namespace SuperFamicom {

// Banks 00-3f show the ROM in pieces of 32 KiB, twice each; 40-5f show it whole; 60-7f are the RAM.
uint8 SuperFX::read(uint24 address, uint8 data) {
  uint bank = address >> 16;
  if (bank >= 0x80) return data;
  if (bank >= FirstRAMBank) {
    waitFor(scmr.ran);
    return ram.readMirrored(address, data);
  }
  waitFor(scmr.ron);
  return rom.readMirrored(bank < 0x40 ? reduce(address, 0x8000) : uint(address), data);
}

void SuperFX::write(uint24 address, uint8 data) {
  uint bank = address >> 16;
  if (bank < FirstRAMBank || bank >= 0x80) return;
  waitFor(scmr.ran);
  ram.writeMirrored(address, data);
}

// The S-CPU stands still while a state is being saved, so the access then goes ahead without its consent.
void SuperFX::waitFor(const bool& granted) {
  while (!granted) {
    rest();
    if (scheduler.synchronizing()) return;
  }
}

// Opcodes.

// The fetch clears the mark that stepping R15 would leave.
[[gnu::flatten]] uint8 SuperFX::pipe() {
  uint8 data = lazyPipeline ? cachedPipeline() : pipeline;
  r[15].value++;
  inStretch() ? void(nextCached++) : prefetch();
  return data;
}

void SuperFX::prefetch() {
  lazyPipeline = false;
  pipeline = readOpcode(r[15]);
  r[15].modified = false;
}

uint8 SuperFX::readOpcode(uint16 address) {
  if (uint16 offset = address - cbr; offset < cache.Size) [[likely]] {
    uint line = offset / cache.LineSize;
    cache.valid(line) ? step(cycleClocks()) : fillCacheLine(line);
    return cache.bytes[offset];
  }
  return readUncached(address);
}

// The fetch shares its bus with one of the buffers.
[[gnu::noinline]] uint8 SuperFX::readUncached(uint16 address) {
  pbr < FirstRAMBank ? syncROMBuffer() : syncRAMBuffer();
  step(accessClocks());
  return read(pbr << 16 | address);
}

[[gnu::noinline]] void SuperFX::fillCacheLine(uint line) {
  uint first = line * cache.LineSize;
  uint address = pbr << 16 | uint16(cbr + first);
  for (uint index = 0; index < cache.LineSize; index++) {
    step(accessClocks());
    cache.bytes[first + index] = read(address + index);
  }
  validateCacheLine(line);
}

void SuperFX::flushCache() {
  cache.validLines = 0;
  endStretch();
}

uint8 SuperFX::readCache(uint offset) const { return cache.bytes[(offset + cbr) % cache.Size]; }

// The S-CPU can put a program straight into the cache; a line counts once its last byte is written.
void SuperFX::writeCache(uint offset, uint8 data) {
  uint index = (offset + cbr) % cache.Size;
  uint line = index / cache.LineSize;
  cache.bytes[index] = data;
  if (cache.valid(line) || index % cache.LineSize == cache.LineSize - 1) validateCacheLine(line);
}

// The ROM buffer reads ahead from ROMBR:R14 whenever R14 is written.

void SuperFX::updateROMBuffer() {
  settle();
  sfr.r = true;
  romBufferClocks = accessClocks();
  romReadAddress = r[14];
  plan();
}

void SuperFX::fillROMBuffer() {
  sfr.r = false;
  // While one read waits for the bus, the S-CPU may write R14 any number of times. These reads do not pile
  // up: R14 stays marked as modified, and is read from again after the next instruction.
  if (std::exchange(fillingROMBuffer, true)) return;
  romBufferData = read(rombr << 16 | r[14]);
  fillingROMBuffer = false;
}

void SuperFX::syncROMBuffer() {
  settle();
  if (romBufferClocks) stepNow(romBufferClocks);
}

uint8 SuperFX::readROMBuffer() {
  syncROMBuffer();
  return romBufferData;
}

// The RAM buffer holds one stored byte until the RAM has taken it.

void SuperFX::drainRAMBuffer() { write(RAMBase | rambr << 16 | ramBufferAddress, ramBufferData); }

void SuperFX::syncRAMBuffer() {
  settle();
  if (ramBufferClocks) step(ramBufferClocks);
}

uint8 SuperFX::readRAMBuffer(uint16 address) {
  syncRAMBuffer();
  return read(RAMBase | rambr << 16 | address);
}

void SuperFX::writeRAMBuffer(uint16 address, uint8 data) {
  syncRAMBuffer();
  ramBufferClocks = accessClocks();
  ramBufferAddress = address;
  ramBufferData = data;
  plan();
}

}  // namespace SuperFamicom
