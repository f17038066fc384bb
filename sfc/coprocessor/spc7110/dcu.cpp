// The decompression unit: it looks a stream up in a table, and gathers the decompressor's rows into tiles.
#include "sfc/coprocessor/spc7110/spc7110.hpp"

namespace SuperFamicom {

namespace {

constexpr uint NoTransfer = 3;
constexpr uint StartClocks = 20;

}  // namespace

// An entry is a mode and an address, highest byte first.
void SPC7110::dcuLoadAddress() {
  uint entry = (r4803 << 16 | r4802 << 8 | r4801) + 4 * r4804;
  dcuMode = dataromRead(entry);
  dcuAddress = dataromRead(entry + 1) << 16 | dataromRead(entry + 2) << 8 | dataromRead(entry + 3);
}

void SPC7110::dcuBeginTransfer() {
  if (dcuMode == NoTransfer) return;
  addClocks(StartClocks);
  // The S-CPU may have chosen another entry meanwhile.
  if (dcuMode == NoTransfer) return;

  decompressor.initialize(dcuMode, dcuAddress);
  decompressor.decode();
  if (bit(r480b, 1)) dcuSkip(r4806 << 8 | r4805);
  setBit(r480c, 7, 1);
  dcuOffset = 0;
}

uint8 SPC7110::dcuRead() {
  if (!bit(r480c, 7)) return 0;
  if (dcuOffset == 0) dcuFillTile();
  uint8 data = dcuTile[dcuOffset];
  dcuOffset = (dcuOffset + 1) % (8 * decompressor.bitsPerPixel);
  return data;
}

// As the S-PPU wants them: planes in pairs, and each pair row by row.
void SPC7110::dcuFillTile() {
  uint planes = decompressor.bitsPerPixel;
  uint bytesPerRow = planes == 1 ? 1 : 2;
  for (uint row = 0; row < 8; row++) {
    for (uint plane = 0; plane < planes; plane++) {
      dcuTile[plane / 2 * 16 + row * bytesPerRow + plane % 2] = byte(decompressor.row, plane);
    }
    dcuSkip(bit(r480b, 0) ? r4807 : 1);
  }
}

void SPC7110::dcuSkip(uint rows) {
  while (rows--) decompressor.decode();
}

}  // namespace SuperFamicom
