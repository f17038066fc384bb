// Makes Super Famicom images with any header, in which every other byte tells where it lies.
#pragma once

#include <algorithm>
#include <string_view>

#include "tests/support/bytes.hpp"

namespace Tests {

inline constexpr uint KiB = 1024, MiB = 1024 * KiB;

// Each aligned group of four bytes holds its own offset.
inline Bytes numberedBytes(uint size) {
  Bytes bytes((size + 3) / 4 * 4);
  for (uint offset = 0; offset < size; offset += 4) writeLittle(&bytes[offset], 4, offset);
  bytes.resize(size);
  return bytes;
}

inline void place(Bytes& image, uint offset, std::string_view bytes) {
  std::ranges::copy(bytes, image.begin() + offset);
}

struct RawImage {
  static constexpr uint Low = 0x7fc0, High = 0xffc0, Extended = 0x40ffc0;

  uint header = Low;
  uint size = 128 * KiB;
  uint8 mode = 0x20;
  uint8 type = 0;
  uint8 ramCode = 0;
  uint8 romCode = 8;
  uint8 destination = 0;
  uint8 company = 0x33;
  uint8 expansionRamCode = 0;
  uint32 checksums = 0x1234'edcb;  // the sum, and its complement below it
  std::string_view title = "TEST CARTRIDGE       ";
  std::string_view gameCode = "TEST";
  std::string_view opening = "";  // the first bytes of the image

  Bytes build() const {
    auto image = numberedBytes(size);
    // No other place may pass for a header.
    for (uint other : {Low, High, Extended}) {
      if (other < size) image[other + 0x3d] = 0;
    }
    place(image, 0, opening);
    place(image, header - 0x0e, gameCode);
    image[header - 0x03] = expansionRamCode;
    place(image, header, title);
    const uint8 fields[] = {mode, type, romCode, ramCode, destination, company};
    std::ranges::copy(fields, &image[header + 0x15]);
    writeLittle(&image[header + 0x1c], 4, checksums);

    // The program, just before the header, is "sei" and an endless loop.
    writeLittle(&image[header + 0x3c], 2, 0xffa0);
    place(image, header - 0x20, "\x78\x80\xfe");
    return image;
  }
};

}  // namespace Tests
