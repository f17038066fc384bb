/*
 * Runs programs for decompressors and clock chips and compares what they leave in battery RAM with
 * bytes known beforehand. For a decompressor, the test data is encoded, laid into the image and
 * expected back.
 */
#include <gtest/gtest.h>

#include "tests/support/encoders.hpp"
#include "tests/support/player.hpp"

namespace Tests {
namespace {

Bytes withStream(const std::string& name, uint offset, const Bytes& stream) {
  Bytes image = program("sfc/coprocessor/" + name);
  std::ranges::copy(stream, &image[offset]);
  return image;
}

TEST(DecompressorsAndClocks, EachWorksFromARawImage) {
  Bytes tiles = speckles(512, 256, 2), pixels = speckles(1024, 16, 2);
  // The expected bytes are sought at offset in the save; the Epson's lie at 0x200.
  struct Case {
    std::string name;
    Bytes image;
    uint frames, offset;
    Bytes expected;
  };
  Case cases[] = {
      {"S-DD1", withStream("sdd1", 0x10000, Sdd1Encoder().encode(tiles, 2, 0)), 2, 0, tiles},
      {"SPC7110", withStream("spc7110", 0x100100, Spc7110Encoder().encode(pixels, 4)), 2, 0,
       Spc7110Encoder::tiles(pixels, 4)},
      {"Epson", program("sfc/coprocessor/spc7110"), 70, 0x200, {0, 0, 0, 0, 0, 0, 9, 2, 2, 0, 4, 2, 4}},
      {"Sharp", program("sfc/coprocessor/sharprtc"), 70, 0, {0, 0, 0, 0, 0, 0, 9, 2, 2, 4, 2, 10, 3}},
  };
  Player player;
  // A single Player serves all the cases, and the save is fetched under the case's own name, so no
  // case reads the result of another.
  for (auto& [name, image, frames, offset, expected] : cases) {
    player.boot(image, name + ".sfc");
    player.run(frames);
    Bytes save = player.battery(name + ".srm");
    ASSERT_EQ(save.size(), 0x2000u) << name;
    EXPECT_EQ(Bytes(&save[offset], &save[offset + expected.size()]), expected) << name;
  }
}

}  // namespace
}  // namespace Tests
