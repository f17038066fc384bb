// Byte memories that can be bound to the bus, and the rule by which address lines mirror them.
#pragma once

#include <bit>
#include <memory>
#include <span>

#include "sfc/sfc.hpp"

namespace SuperFamicom {

// Folds a 24-bit offset into a memory of any size. A board builds an odd size from chips whose sizes are
// powers of two, and each chip repeats by itself: 1.5 MiB shows as 1 + 0.5 + 0.5.
constexpr uint mirror(uint24 address, uint size) {
  if (address < size) return address;
  if (size == 0) return 0;
  if ((size & (size - 1)) == 0) return address & (size - 1);
  uint offset = address;
  uint base = 0;
  while (offset >= size) {
    uint line = std::bit_floor(offset);
    offset -= line;
    if (size > line) {
      size -= line;
      base += line;
    }
  }
  return base + offset;
}

// Takes the address lines of `mask` out of an address and closes the gaps.
constexpr uint reduce(uint address, uint mask) {
  for (; mask; mask = (mask & (mask - 1)) >> 1) {
    uint below = (mask & -mask) - 1;
    address = (address & below) | (address >> 1 & ~below);
  }
  return address;
}

struct Memory {
  virtual ~Memory() = default;
  virtual uint size() const = 0;
  // `data` is what the bus holds; it is the answer wherever the memory does not drive the bus.
  virtual uint8 read(uint24 address, uint8 data) = 0;
  virtual void write(uint24 address, uint8 data) = 0;
};

// A ROM or RAM chip. Past its end, and so everywhere when it is empty, the bus stays open.
struct MappedRAM final : Memory {
  void allocate(uint size);
  void reset() { *this = {}; }
  bool writeProtect() const { return _writeProtect; }
  void writeProtect(bool protect) { _writeProtect = protect; }

  uint size() const override { return _size; }
  uint8* data() { return _data.get(); }
  std::span<uint8> bytes() { return {_data.get(), _size}; }

  uint8 read(uint24 address, uint8 data) override { return address < _size ? _data[address] : data; }

  void write(uint24 address, uint8 data) override {
    if (!_writeProtect && address < _size) _data[address] = data;
  }

  uint8 readMirrored(uint24 address, uint8 data) { return read(mirror(address, _size), data); }
  void writeMirrored(uint24 address, uint8 data) { write(mirror(address, _size), data); }

  void serialize(serializer& s) { s.array(_data.get(), _size); }

private:
  std::unique_ptr<uint8[]> _data;
  uint _size = 0;
  bool _writeProtect = false;
};

}  // namespace SuperFamicom
