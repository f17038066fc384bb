// Makes Super Famicom images with any header, in which every other byte tells where it lies.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "kesl/primitives.hpp"

namespace Tests {

inline constexpr unsigned KiB = 1024, MiB = 1024 * KiB;

// Each aligned group of four bytes holds its own offset.
inline std::vector<kesl::uint8> numberedBytes(unsigned size) {
  std::vector<kesl::uint8> bytes((size + 3) / 4 * 4);
  for (unsigned offset = 0; offset < size; offset += 4) kesl::writeLittle(&bytes[offset], 4, offset);
  bytes.resize(size);
  return bytes;
}

inline void place(std::vector<kesl::uint8>& image, unsigned offset, std::string_view bytes) {
  std::ranges::copy(bytes, image.begin() + offset);
}

struct RawImage {
  static constexpr unsigned Low = 0x7fc0, High = 0xffc0, Extended = 0x40ffc0;

  unsigned header = Low;
  unsigned size = 128 * KiB;
  kesl::uint8 mode = 0x20;
  kesl::uint8 type = 0;
  kesl::uint8 ramCode = 0;
  kesl::uint8 romCode = 8;
  kesl::uint8 destination = 0;
  kesl::uint8 company = 0x33;
  kesl::uint8 expansionRamCode = 0;
  kesl::uint32 checksums = 0x1234'edcb;  // the sum, and its complement below it
  std::string_view title = "TEST CARTRIDGE       ";
  std::string_view gameCode = "TEST";
  std::string_view opening = "";  // the first bytes of the image

  std::vector<kesl::uint8> build() const {
    auto image = numberedBytes(size);
    // No other place may pass for a header.
    for (unsigned other : {Low, High, Extended}) {
      if (other < size) image[other + 0x3d] = 0;
    }
    place(image, 0, opening);
    place(image, header - 0x0e, gameCode);
    image[header - 0x03] = expansionRamCode;
    place(image, header, title);
    const kesl::uint8 fields[] = {mode, type, romCode, ramCode, destination, company};
    std::ranges::copy(fields, &image[header + 0x15]);
    kesl::writeLittle(&image[header + 0x1c], 4, checksums);

    // The program, just before the header, is "sei" and an endless loop.
    kesl::writeLittle(&image[header + 0x3c], 2, 0xffa0);
    place(image, header - 0x20, "\x78\x80\xfe");
    return image;
  }
};

}  // namespace Tests
