// The memory controller. The S-CPU sees four regions of 1 MiB, at C0-FF and in the upper halves of 00-3F.
#include "sfc/coprocessor/spc7110/spc7110.hpp"

namespace SuperFamicom {

namespace {

constexpr uint BankSize = 1 << 20;

}  // namespace

uint8 SPC7110::dataromRead(uint address, uint8 data) {
  uint size = BankSize << (r4834 & 3);
  if (bit(address, 22) && size < 8 * BankSize) return 0;
  return drom.readMirrored(address & (size - 1), data);
}

uint8 SPC7110::mcuromRead(uint24 address, uint8 data) {
  auto dataBank = [&](uint3 bank) { return dataromRead(bank * BankSize + address % BankSize, data); };
  switch (address / BankSize) {
  case 0: return prom.size() ? prom.readMirrored(address, data) : dataBank(r4830);
  case 1: return bit(r4834, 2) ? prom.readMirrored(address, data) : dataBank(r4831);
  case 2: return dataBank(r4832);
  case 3: return dataBank(r4833);
  default: return data;
  }
}

uint8 SPC7110::mcuramRead(uint24 address, uint8 data) {
  return bit(r4830, 7) ? ram.readMirrored(address, data) : 0;
}

void SPC7110::mcuramWrite(uint24 address, uint8 data) {
  if (bit(r4830, 7)) ram.writeMirrored(address, data);
}

}  // namespace SuperFamicom
