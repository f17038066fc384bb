#include "sfc/coprocessor/sa1/sa1.hpp"
#include "sfc/memory/bus.hpp"

namespace SuperFamicom {
namespace {

constexpr uint BlockSize = 0x2000;  // of the windows onto BW-RAM at $6000-$7fff
constexpr uint Megabyte = 0x100000;

}  // namespace

SA1::Area SA1::decodeArea(uint24 address) {
  if (bit(address, 22)) {
    if (address >= 0xc00000) return Area::HiROM;
    if (address < 0x500000) return Area::BWRAM;
    return address >> 20 == 0x6 ? Area::Bitmap : Area::Open;
  }
  uint16 offset = address;
  if (offset >= 0x8000) return Area::LoROM;
  if (offset >= 0x6000) return Area::BWRAMWindow;
  if (offset < 0x0800 || (offset >= 0x3000 && offset < 0x3800)) return Area::IRAM;
  return offset >= 0x2200 && offset < 0x2400 ? Area::Registers : Area::Open;
}

uint8 SA1::busRead(Area area, uint24 address, uint8 data) {
  switch (area) {
  case Area::Registers: return readIO(address, data);
  case Area::LoROM: return mmcromRead(loromOffset(address), data);
  case Area::HiROM: return mmcromRead(address, data);
  case Area::IRAM: synchronizeCPU(); return iramRead(address, data);
  case Area::BWRAMWindow: synchronizeCPU(); return mmcSA1Read(address, data);
  case Area::BWRAM: synchronizeCPU(); return bwram.readMirrored(address, data);
  case Area::Bitmap: synchronizeCPU(); return bitmapRead(address % Megabyte, data);
  default: return data;
  }
}

void SA1::busWrite(Area area, uint24 address, uint8 data) {
  switch (area) {
  case Area::Registers: return writeIO(address, data);
  case Area::IRAM: synchronizeCPU(); return iramWrite(address, data);
  case Area::BWRAMWindow: synchronizeCPU(); return mmcSA1Write(address, data);
  case Area::BWRAM: synchronizeCPU(); return bwram.writeMirrored(address, data);
  case Area::Bitmap: synchronizeCPU(); return bitmapWrite(address % Megabyte, data);
  default: return;
  }
}

// The bit reader has a plainer view: no registers, no bitmap, and no choice of BW-RAM block.
uint8 SA1::vbrRead(uint24 address) {
  switch (decodeArea(address)) {
  case Area::LoROM: return mmcromRead(loromOffset(address), 0);
  case Area::HiROM: return mmcromRead(address, 0);
  case Area::IRAM: return iramRead(address, 0);
  case Area::BWRAMWindow:
  case Area::BWRAM: return bwram.readMirrored(address, 0);
  default: return 0;
  }
}

[[gnu::flatten]] uint8 SA1::mmcromRead(uint24 address, uint8 data) {
  if (address < 0x400000) [[likely]] {
    if (const uint8* piece = loromPieces[address >> 15]) return piece[address & 0x7fff];
  }
  // $00:ffea and $00:ffee: the SA-1 can steer the S-CPU's native-mode NMI and IRQ.
  if ((address & ~5) == 0x7fea) [[unlikely]] {
    bool irq = bit(address, 2);
    if (irq ? toCPU.useSIV : toCPU.useSNV) return byte(irq ? toCPU.siv : toCPU.snv, address & 1);
  }

  return rom.readMirrored(romOffset(address), data);
}

// Reading the ROM changes nothing and waits for neither processor, so the S-CPU reads its pages in place,
// all but the one of its vectors while the SA-1 replaces them.
uint8* SA1::mmcromPage(uint24 address) {
  if (address / Bus::PageSize == 0x7fea / Bus::PageSize && replacesVectors()) return nullptr;
  return romPiece(romOffset(address), Bus::PageSize);
}

// Where in the ROM an address of the ROM area lies, before mirroring.
uint SA1::romOffset(uint24 address) const {
  uint quarter = bits(address, 20, 21);
  auto [switchesLoROM, bank] = mapping.quarters[quarter];
  if (address < 0x400000 && !switchesLoROM) bank = quarter;
  return bank * Megabyte + address % Megabyte;
}

// Both processors read the ROM all the time, so the pieces that the mapping and the vectors below yield are
// looked up anew whenever either changes, and the S-CPU's bus takes back the pages it reads in place. A piece
// that mirroring cuts in two, and the one that holds the S-CPU's vectors while the SA-1 replaces them, are
// left to the long way.
void SA1::mapROM() {
  for (uint number = 0; number < loromPieces.size(); number++) {
    loromPieces[number] =
        number == 0 && replacesVectors() ? nullptr : romPiece(romOffset(number << 15), 0x8000);
  }
  for (uint page = 0; page < romPages.size(); page++) {
    uint24 address = page * PageSize;
    Area area = decodeArea(address);
    if (area == Area::LoROM) {
      const uint8* piece = loromPieces[loromOffset(address) >> 15];
      romPages[page] = piece ? piece + (address & 0x7fff) : nullptr;
    } else if (area == Area::HiROM) {
      romPages[page] = romPiece(romOffset(address), PageSize);
    } else {
      romPages[page] = nullptr;
    }
  }
  bus.reclaim();
}

// Where `size` bytes from a ROM offset lie in the image, if mirroring leaves them in one piece.
uint8* SA1::romPiece(uint start, uint size) {
  uint first = mirror(start, rom.size());
  bool whole = rom.size() && mirror(start + size - 1, rom.size()) == first + size - 1;
  return whole ? rom.data() + first : nullptr;
}

// The SA-1's window shows one of 32 blocks of bytes, or one of 128 blocks of pixels.
uint24 SA1::windowOffset(uint24 address) const {
  return bits(mapping.sa1Block, 0, mapping.bitmapView ? 6 : 4) * BlockSize + address % BlockSize;
}

uint8 SA1::mmcSA1Read(uint24 address, uint8 data) {
  uint24 offset = windowOffset(address);
  return mapping.bitmapView ? bitmapRead(offset, data) : bwram.readMirrored(offset, data);
}

void SA1::mmcSA1Write(uint24 address, uint8 data) {
  uint24 offset = windowOffset(address);
  mapping.bitmapView ? bitmapWrite(offset, data) : bwram.writeMirrored(offset, data);
}

// The bitmap view gives each packed pixel an address of its own, the lowest bits first.
SA1::Pixel SA1::locatePixel(uint24 offset) const {
  uint width = mapping.twoBitPixels ? 2 : 4;
  uint position = offset * width;
  return {position / 8, position % 8, position % 8 + width - 1};
}

[[gnu::noinline]] uint8 SA1::bitmapRead(uint24 offset, uint8 data) {
  if (!bwram.size()) return data;
  Pixel pixel = locatePixel(offset);
  return bits(bwram.readMirrored(pixel.offset, data), pixel.low, pixel.high);
}

[[gnu::noinline]] void SA1::bitmapWrite(uint24 offset, uint8 data) {
  Pixel pixel = locatePixel(offset);
  uint8 packed = bwram.readMirrored(pixel.offset, 0);
  setBits(packed, pixel.low, pixel.high, data);
  bwram.writeMirrored(pixel.offset, packed);
}

maybe<uint24> SA1::cpuBWRAMOffset(uint24 address) const {
  if (address < BlockSize) return uint24(mirror(mapping.cpuBlock * BlockSize + address, bwram.size()));
  if (decodeArea(address) == Area::BWRAM) return uint24(address % Megabyte);
  return {};
}

uint8 SA1::mmcbwramRead(uint24 address, uint8 data) {
  synchronizeSA1();
  auto offset = cpuBWRAMOffset(address);
  return offset ? cpubwram.read(*offset, data) : data;
}

void SA1::mmcbwramWrite(uint24 address, uint8 data) {
  synchronizeSA1();
  if (auto offset = cpuBWRAMOffset(address)) cpubwram.write(*offset, data);
}

uint SA1::CPUBWRAM::size() const { return sa1.bwram.size(); }

uint8 SA1::CPUBWRAM::read(uint24 address, uint8 data) {
  sa1.synchronizeSA1();
  return converting ? sa1.dmaCC1Read(address, data) : sa1.bwram.readMirrored(address, data);
}

void SA1::CPUBWRAM::write(uint24 address, uint8 data) {
  sa1.synchronizeSA1();
  sa1.bwram.writeMirrored(address, data);
}

uint SA1::CPUIRAM::size() const { return sa1.iram.size(); }

uint8 SA1::CPUIRAM::read(uint24 address, uint8 data) {
  sa1.synchronizeSA1();
  return sa1.iramRead(address, data);
}

void SA1::CPUIRAM::write(uint24 address, uint8 data) {
  sa1.synchronizeSA1();
  sa1.iramWrite(address, data);
}

}  // namespace SuperFamicom
