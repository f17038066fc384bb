/*
 * Compares SHA-256 digests with a list of known ones and checks that taking a digest leaves the
 * running message untouched.
 */
#include "kesl/hash/sha256.hpp"

#include <fstream>
#include <gtest/gtest.h>

#include "tests/kesl/fixtures.hpp"

namespace Tests {
namespace {

TEST(Sha256, AgreesWithPythonAtEveryLengthAroundTheBlockBoundaries) {
  Bytes sample = fixture("sample.bin");
  std::ifstream digests(fixturePath("digests.txt").data());
  uint length = 0;
  for (std::string expected; digests >> length >> expected;) {
    EXPECT_EQ(Hash::SHA256(sample.data(), length).digest().data(), expected) << length;
  }
  // At the end of the file length keeps the last number read, so a missing or shortened list fails
  // here.
  EXPECT_GT(length, 100'000u);
}

TEST(Sha256, AMessageGoesOnAfterItsDigestIsTaken) {
  Hash::SHA256 hash;
  hash.input('x');
  hash.reset();
  for (char letter : {'a', 'b', 'c'}) {
    hash.output();
    hash.input(letter);
  }
  EXPECT_STREQ(hash.digest().data(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace Tests
