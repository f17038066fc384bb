/*
 * Sends each S-CPU access to the ROM, the PSRAM or the BS Memory pack by testing the committed
 * flags in a fixed order, where the first match wins. Register writes change only the pending
 * bytes in r; commit copies bit 7 of each into w, which is all that mcuAccess looks at. power has
 * to run first, since it commits a map with the ROM in bank 00.
 */
#include "sfc/coprocessor/mcc/mcc.hpp"

#include "sfc/slot/bsmemory/bsmemory.hpp"

namespace SuperFamicom {

MCC mcc;

namespace {

bool isRegister(uint24 address) { return (address & 0xf0ffff) == 0x005000; }

// The board's map of 00-3F,80-BF:8000-FFFF leaves out A15 and A22, which are constant there.
uint24 busAddress(uint24 address) {
  if (address >= 0x400000) return address;
  // Bit 21 picks 80-BF over 00-3F and bits 15-20 give the bank within them, so 208123 becomes
  // 81:8123.
  return bit(address, 21) << 23 | bits(address, 15, 20) << 16 | 0x8000 | bits(address, 0, 14);
}

}  // namespace

void MCC::power() {
  r = {};
  r[RomAt00] = r[RomAt80] = 0x80;
  commit();
}

void MCC::unload() {
  rom.reset();
  psram.reset();
}

void MCC::commit() {
  for (uint index = 0; index < r.size(); index++) w[index] = bit(r[index], 7);
}

// Reads give the byte as written, even while its commit is still pending.
uint8 MCC::read(uint24 address, uint8 data) { return isRegister(address) ? r[bits(address, 16, 19)] : data; }

void MCC::write(uint24 address, uint8 data) {
  if (!isRegister(address)) return;
  uint index = bits(address, 16, 19);
  r[index] = data;
  if (index == Commit && bit(data, 7)) commit();
}

uint8 MCC::mcuAccess(bool write, uint24 address, uint8 data) {
  address = busAddress(address);
  // Only 80-BF:0000-7FFF can end here, because busAddress sets A15 for everything below 400000.
  // Writes there are dropped.
  if (!bit(address, 22) && !bit(address, 15)) return 0;
  uint loRomOffset = reduce(address, 0x8000);
  auto inBanks = [bank = byte(address, 2)](uint first, uint last) { return bank >= first && bank <= last; };
  auto access = [&](Memory& memory, uint offset) { return memoryAccess(write, memory, offset, data); };

  if (inBanks(0x00, 0x1f) && w[RomAt00]) return access(rom, loRomOffset & 0xfffff);
  if (inBanks(0x80, 0x9f) && w[RomAt80]) return access(rom, loRomOffset & 0xfffff);
  // The masks drop the bank's high digit, so banks 40, 50 and 60 all open on the start of the
  // PSRAM.
  if (inBanks(0x40, 0x4f) && !w[NoPsramAt40]) return access(psram, address & 0xfffff);
  if (inBanks(0x50, 0x5f) && !w[NoPsramAt50]) return access(psram, address & 0xfffff);
  if (inBanks(0x60, 0x6f) && w[PsramAt60]) return access(psram, address & 0xfffff);
  if (inBanks(0x70, 0x77)) return access(psram, address & 0x7ffff);

  // Whatever no test above has claimed lands here, such as banks 20-3F and C0-FF under any
  // setting.
  uint offset = w[LinearPack] ? address & 0x7fffff : loRomOffset & 0x3fffff;
  return w[PsramForPack] ? access(psram, offset) : access(bsmemory, offset);
}

uint8 MCC::memoryAccess(bool write, Memory& memory, uint24 address, uint8 data) {
  address = mirror(address, memory.size());
  if (!write) return memory.read(address, data);
  memory.write(address, data);
  return data;
}

}  // namespace SuperFamicom
