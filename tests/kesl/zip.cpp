/*
 * Tests the DEFLATE decoder and the ZIP reader built around it. Good input comes from fixture
 * files and must unpack to known bytes. Faulty streams are put together bit by bit with Stream,
 * and faulty archives are made by changing bytes of a good one. The inflate results are 0 for
 * success, 1 for a full destination, 2 for input that ends early, and a negative number for other
 * faults.
 */
#include "kesl/decode/zip.hpp"

#include <algorithm>
#include <gtest/gtest.h>

#include "kesl/decode/inflate.hpp"
#include "tests/kesl/fixtures.hpp"

namespace Tests {
namespace {

// Builds a DEFLATE stream field by field, lowest bit first.
struct Stream {
  // A new byte starts whenever count is a multiple of 8, so fields may cross bytes. lastBlock(1)
  // puts in 1, then 1 and 0, and the first byte becomes 3.
  Stream& field(uint value, uint width) {
    for (uint index = 0; index < width; index++, count++) {
      if (count % 8 == 0) bytes.push_back(0);
      setBit(bytes.back(), count % 8, bit(value, index));
    }
    return *this;
  }

  // Huffman codes go the other way round.
  Stream& code(uint value, uint width) {
    while (width--) field(bit(value, width), 1);
    return *this;
  }

  Stream& lastBlock(uint type) { return field(1, 1).field(type, 2); }

  // A dynamic block of 257 literal and 2 distance lengths, in which each of 0, 2, 16 and 18 takes two bits.
  Stream& dynamicBlock() {
    // The counts are stored less their minimum: 257 + 0 literals, 1 + 1 distances, 4 + 12 code
    // lengths.
    lastBlock(2).field(0, 5).field(1, 5).field(12, 4);
    // DEFLATE lists these lengths in the order 16, 17, 18, 0, 8 and so on, with 2 in sixteenth
    // place. Codes are then given out by symbol: 0 is 00, 2 is 01, 16 is 10 and 18 is 11, which
    // twos() and zeros() use.
    for (uint length : {2, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}) field(length, 3);
    return *this;
  }
  Stream& twos(uint times) { return times ? code(1, 2).twos(times - 1) : *this; }
  // Symbol 18 repeats zero 11 to 138 times, with seven bits for the excess over 11, so times must
  // lie in that range.
  Stream& zeros(uint times) { return code(3, 2).field(times - 11, 7); }

  Bytes bytes;
  uint count = 0;
};

// The phrase has 20 characters, so the result is exactly 400 bytes long.
Bytes foxes() {
  std::string text;
  while (text.size() < 400) text += "the quick brown fox ";
  return {text.begin(), text.end()};
}

uint8* firstDirectoryEntry(Bytes& archive) {
  const uint8 signature[] = {'P', 'K', 1, 2};
  return &*std::search(archive.begin(), archive.end(), signature, std::end(signature));
}

TEST(Inflate, RestoresWhatZlibPackedInEveryKindOfBlock) {
  Bytes sample = fixture("sample.bin");
  for (const char* name : {"stored.deflate", "fixed.deflate", "dynamic.deflate", "literal.deflate"}) {
    SCOPED_TRACE(name);
    Bytes packed = fixture(name), unpacked(sample.size());
    uint64 streamSize = packed.size();
    // The spare bytes show that consumed reports where the stream ends and not how much was
    // passed.
    packed.resize(streamSize + 3);
    uint64 written = 0, consumed = packed.size();

    // Without a destination the call only measures. It sets both lengths, which the real pass
    // below then takes as its limits.
    ASSERT_EQ(Decode::inflate(nullptr, &written, packed.data(), &consumed), 0);
    ASSERT_EQ(written, sample.size());
    EXPECT_EQ(consumed, streamSize);
    EXPECT_EQ(Decode::inflate(unpacked.data(), &written, packed.data(), &consumed), 0);
    EXPECT_TRUE(unpacked == sample);

    // Running out of either buffer leaves both lengths as they were passed.
    consumed--;
    EXPECT_EQ(Decode::inflate(unpacked.data(), &written, packed.data(), &consumed), 2);
    EXPECT_EQ(consumed++, streamSize - 1);
    written--;
    EXPECT_EQ(Decode::inflate(unpacked.data(), &written, packed.data(), &consumed), 1);
    EXPECT_EQ(consumed, streamSize);
  }
}

TEST(Inflate, EachFaultOfAStreamHasItsOwnResult) {
  // The dynamic blocks describe 259 lengths. 138 + 122 zeros are 260, one too many. 252 zeros and
  // 7 twos leave five literal codes of two bits, where only four fit. In the -9 case the zeros
  // cover symbol 256, so the block could never end. The last case asks for distance 2 after a
  // single byte of output.
  const std::pair<int, Stream> cases[] = {
      {0, Stream().lastBlock(1).code(0, 7)},
      {0, Stream().dynamicBlock().zeros(128).zeros(128).twos(2).code(0, 2).code(0, 2)},  // single codes
      {2, Stream().lastBlock(0).field(0, 5).field(1, 16).field(0xffff, 16)},
      {-1, Stream().lastBlock(3)},
      {-3, Stream().lastBlock(2).field(30, 5).field(0, 9)},
      {-3, Stream().lastBlock(2).field(0, 5).field(30, 5).field(0, 4)},
      {-4, Stream().lastBlock(2).field(0, 14).field(01111, 12)},
      {-4, Stream().lastBlock(2).field(0, 14).field(00001, 12)},
      {-5, Stream().dynamicBlock().code(2, 2)},
      {-6, Stream().dynamicBlock().zeros(138).zeros(122)},
      {-7, Stream().dynamicBlock().zeros(138).zeros(114).twos(7)},
      {-7, Stream().dynamicBlock().zeros(138).zeros(117).twos(4)},
      {-8, Stream().dynamicBlock().zeros(138).zeros(115).twos(6)},
      {-9, Stream().dynamicBlock().twos(4).zeros(138).zeros(117)},
      {-10, Stream().lastBlock(1).code(0xc6, 8)},                         // length symbol 286
      {-10, Stream().lastBlock(1).code(0x30, 8).code(1, 7).code(30, 5)},  // distance symbol 30
      {-11, Stream().lastBlock(1).code(0x30, 8).code(1, 7).code(1, 5)},
  };
  for (auto [expected, stream] : cases) {
    // Two more bytes of input, so that the decoder meets the fault before it runs out of bits.
    stream.field(0, 16);
    uint8 destination[16];
    uint64 written = sizeof destination, consumed = stream.bytes.size();
    EXPECT_EQ(Decode::inflate(destination, &written, stream.bytes.data(), &consumed), expected);
  }
}

TEST(Zip, ListsEveryEntryAndExtractsTheStoredAndDeflatedOnes) {
  Decode::ZIP zip;
  ASSERT_TRUE(zip.open(fixturePath("archive.zip")));
  ASSERT_EQ(zip.file.size(), 3u);
  EXPECT_STREQ(zip.file[1].name.data(), "folder/plain.txt");
  EXPECT_EQ(exactCopy(zip.extract(zip.file[0])), foxes());
  EXPECT_EQ(exactCopy(zip.extract(zip.file[1])), foxes());
  // The method is neither stored nor deflated: the entry is listed, but extracting it gives
  // nothing.
  EXPECT_EQ(zip.file[2].method, 12u);
  EXPECT_EQ(zip.extract(zip.file[2]).size(), 0u);
  EXPECT_FALSE(zip.open(fixturePath("sample.bin")));
  EXPECT_FALSE(zip.open(fixturePath("missing.zip")));
}

TEST(Zip, TheCommentMustReachExactlyToTheEnd) {
  Bytes archive = fixture("archive.zip");
  archive.push_back(0);
  EXPECT_FALSE(Decode::ZIP().open(archive.data(), archive.size()));
}

TEST(Zip, ADirectoryWithoutItsSignatureIsEmpty) {
  Bytes archive = fixture("archive.zip");
  *firstDirectoryEntry(archive) = 0;
  Decode::ZIP zip;
  // The end record is intact, so the archive still opens; the listing stops at the first entry
  // without a signature.
  EXPECT_TRUE(zip.open(archive.data(), archive.size()));
  EXPECT_EQ(zip.file.size(), 0u);
}

TEST(Zip, AnEntryMustInflateToExactlyItsRecordedSize) {
  for (uint size : {399u, 401u, 0xffff'ffffu}) {
    Bytes archive = fixture("archive.zip");
    // Offset 24 of a directory entry holds the unpacked size. The true one is 400, so the first
    // two sizes miss it by one each way.
    writeLittle(firstDirectoryEntry(archive) + 24, 4, size);
    Decode::ZIP zip;
    ASSERT_TRUE(zip.open(archive.data(), archive.size()));
    EXPECT_EQ(zip.extract(zip.file[0]).size(), 0u) << size;
  }
}

TEST(Zip, NoDamageLeadsOutsideTheArchive) {
  forEachDamaged(fixture("archive.zip"), [](const Bytes& archive) {
    Decode::ZIP zip;
    if (!zip.open(archive.data(), archive.size())) return;
    for (const auto& entry : zip.file) {
      // The sum is made in 64 bits, so a damaged size cannot wrap it back into range.
      ASSERT_LE(uint64(entry.data - archive.data()) + entry.compressedSize, archive.size());
      ASSERT_LE(zip.extract(entry).size(), 400u);
    }
  });
}

}  // namespace
}  // namespace Tests
