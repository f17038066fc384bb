// The 64 KiB address space: a handler for every address, entered by each unit as it powers on.
#pragma once

#include <memory>

#include "gb/gb.hpp"

namespace GameBoy {

// An owned block of bytes.
struct Memory {
  void allocate(uint size);
  void copy(const uint8* source, uint size);
  void free();

  uint8* data() { return _data.get(); }
  uint size() const { return _size; }
  uint8& operator[](uint index) { return _data[index]; }

private:
  std::unique_ptr<uint8[]> _data;
  uint _size = 0;
};

struct MMIO {
  virtual uint8 readIO(uint16 address) = 0;
  virtual void writeIO(uint16 address, uint8 data) = 0;

protected:
  ~MMIO() = default;
};

// Where nothing drives the data lines they are pulled high.
struct Unmapped final : MMIO {
  uint8 readIO(uint16) override { return 0xff; }
  void writeIO(uint16, uint8) override {}
};

struct Bus {
  void power();
  void map(MMIO& handler, uint16 first, uint16 last);
  void map(MMIO& handler, uint16 address) { map(handler, address, address); }

  uint8 read(uint16 address);
  void write(uint16 address, uint8 data) { handlers[slot(address)]->writeIO(address, data); }

  // The monochrome chips reach memory over two buses: the external one, to the cartridge and work RAM, and
  // the video bus. Object memory, the registers and high RAM lie inside the chip, on neither.
  enum class Segment : uint { Internal, External, Video };
  static Segment segment(uint16 address) {
    if (address >= 0xfe00) return Segment::Internal;
    return address >> 13 == 4 ? Segment::Video : Segment::External;
  }

private:
  // Memories come in whole pages of 256 bytes. Only the last two pages are decoded to the byte.
  static constexpr uint FineStart = 0xfe00, Pages = FineStart >> 8;
  static uint slot(uint16 address) {
    return address < FineStart ? address >> 8 : Pages + address - FineStart;
  }

  MMIO* handlers[Pages + 0x10000 - FineStart] = {};
};

extern Unmapped unmapped;
extern Bus bus;

}  // namespace GameBoy
