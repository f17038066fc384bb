// How an access from the processor spoils the row of object memory that the search is reading. Each row
// mixes with the row before it, bit by bit: the first two bytes take a blend, the other six a copy.
#include <algorithm>

#include "gb/ppu/ppu.hpp"
#include "gb/system/system.hpp"

namespace GameBoy {

namespace {

constexpr uint BytesPerRow = 8, SearchRows = 20, ClocksPerRow = 4;

// A byte of the spoiled row's first two in `a`, the same byte of the row before in `b`, and the byte four
// further on in the row before in `c`.
uint8 blendWrite(uint8 a, uint8 b, uint8 c) { return ((a ^ c) & (b ^ c)) ^ c; }
uint8 blendRead(uint8 a, uint8 b, uint8 c) { return b | (a & c); }

}  // namespace

void PPU::corruptOAM(Corruption kind) {
  if (system.isGameBoyColor() || !status.displayEnable || status.mode != OAMSearch || status.dmaActive)
    return;
  // The row read in the machine cycle that ends now. The first has no row before it, and stays as it is.
  uint row = status.lineClock / ClocksPerRow - 1;
  if (status.lineClock < ClocksPerRow || row == 0 || row >= SearchRows) return;

  uint8* current = oam + row * BytesPerRow;
  uint8* previous = current - BytesPerRow;
  if (kind == Corruption::ReadIncrement && row >= 4 && row < SearchRows - 1) {
    // Counting while reading first mixes the row before with the one before that and with this one, and
    // spreads the result over all three.
    uint8* before = previous - BytesPerRow;
    for (uint index = 0; index < 2; index++) {
      uint8 a = before[index], b = previous[index], c = current[index], d = previous[4 + index];
      previous[index] = (b & (a | c | d)) | (a & c & d);
    }
    std::copy_n(previous, BytesPerRow, before);
    std::copy_n(previous, BytesPerRow, current);
  }
  auto blend = kind == Corruption::Write ? blendWrite : blendRead;
  for (uint index = 0; index < 2; index++)
    current[index] = blend(current[index], previous[index], previous[4 + index]);
  std::copy_n(previous + 2, BytesPerRow - 2, current + 2);
}

}  // namespace GameBoy
