/*
 * Decodes PNG and BMP fixtures and compares the pixels with the .bgra files stored beside them.
 * Further tests convert into other pixel formats, spoil single header bytes, and feed in truncated
 * and damaged files.
 */
#include "kesl/image.hpp"

#include <gtest/gtest.h>

#include "kesl/directory.hpp"
#include "tests/kesl/fixtures.hpp"

namespace Tests {
namespace {

bool load(image& picture, const Bytes& file) { return picture.load(file.data(), file.size()); }
Bytes pixels(const image& picture) {
  return exactCopy(std::span(picture.data(), picture.height() * picture.pitch()));
}

TEST(Image, EveryColourTypeDepthAndRowOrderShowsThePixelsThatWereEncoded) {
  string_vector expectations = directory::files(fixturePath(""), "*.bgra");
  // Without this count, a folder with no fixtures would pass the loop below unnoticed.
  EXPECT_EQ(expectations.size(), 33u);
  image picture;
  for (const string& expectation : expectations) {
    // The name without .bgra is that of the encoded picture.
    ASSERT_TRUE(load(picture, fixture(string(expectation).trimRight(".bgra")))) << expectation.data();
    EXPECT_TRUE(pixels(picture) == fixture(expectation)) << expectation.data();
  }
}

TEST(Image, SamplesAreScaledIntoTheOwnersFormat) {
  Bytes expected = fixture("top-down.bmp.bgra");
  uint64 blue = expected[0], green = expected[1], red = expected[2], alpha = expected[3];

  // Big-endian, 16 bits, with masks for alpha, red, green and blue in this order.
  image narrow(true, 16, 0, 0xf800, 0x07e0, 0x001f);
  ASSERT_TRUE(load(narrow, fixture("top-down.bmp")));
  // Red and blue keep their upper 5 bits, green its upper 6.
  uint64 packed = red >> 3 << 11 | green >> 2 << 5 | blue >> 3;
  EXPECT_EQ(narrow.pixel(0, 0), packed);
  // The high byte comes first in memory.
  EXPECT_EQ(narrow.data()[0], packed >> 8);

  image wide(false, 64, 0xffff, 0xffffull << 16, 0xffffull << 32, 0xffffull << 48);
  ASSERT_TRUE(load(wide, fixture("top-down.bmp")));
  // Multiplying by 257 widens 8 bits to 16, as 255 * 257 = 65535. No product exceeds its 16 bits,
  // so all four samples can be scaled at once without a carry between them.
  EXPECT_EQ(wide.pixel(0, 0), (alpha | red << 16 | green << 32 | blue << 48) * 257);
}

TEST(Image, AFaultyHeaderFailsAndLeavesTheImageAsItWas) {
  const struct {
    const char *file, *fault;
    uint offset;
    uint8 value;
  } cases[] = {
      {"type2-depth8.png", "signature", 7, 0},
      {"type2-depth8.png", "huge width", 16, 0x80},
      {"type2-depth8.png", "more rows than the stream holds", 23, 22},
      {"type2-depth8.png", "fewer rows than the stream holds", 23, 20},
      {"type2-depth8.png", "colour type", 25, 5},
      {"type2-depth8.png", "compression method", 26, 1},
      {"type2-depth8.png", "filter method", 27, 1},
      {"type2-depth8-interlaced.png", "interlace method", 28, 2},
      {"type0-depth16.png", "indices of 16 bits", 25, 3},
      {"bottom-up.bmp", "rows beyond the end", 10, 58},
      {"bottom-up.bmp", "header size", 14, 108},
      {"bottom-up.bmp", "negative width", 21, 0xff},
      {"bottom-up.bmp", "depth", 28, 16},
      {"bottom-up.bmp", "compression", 30, 3},
  };
  image picture;
  // The good picture loaded here must survive each failed load below.
  ASSERT_TRUE(load(picture, fixture("top-down.bmp")));
  for (auto [file, fault, offset, value] : cases) {
    Bytes damaged = fixture(file);
    damaged[offset] = value;
    EXPECT_FALSE(load(picture, damaged)) << fault;
    EXPECT_EQ(pixels(picture), fixture("top-down.bmp.bgra")) << fault;
  }
}

TEST(Image, NoDamageLeadsOutsideThePicture) {
  for (const char* name : {"empty-passes.png", "type0-depth1.png", "bottom-up.bmp"}) {
    forEachDamaged(fixture(name), [](const Bytes& file) {
      image picture;
      // The result is ignored, since some damage still leaves a readable picture. What counts is
      // that no access goes astray and that a spoilt header cannot demand a huge size.
      load(picture, file);
      // Leaves just the lambda when it fails, so the remaining damaged files are still tried.
      ASSERT_LT(picture.width() * picture.height(), 1000u);
    });
  }
}

}  // namespace
}  // namespace Tests
