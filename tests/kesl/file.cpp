/*
 * Checks the buffered file, the file mapping and the virtual files on disk and in memory. Most
 * tests work in a fresh temporary folder and look at the result through a second route, such as
 * the folder's own `read`, so that a buffer cannot vouch for itself. They fix what happens at the
 * edges: reads and seeks past the end, refused modes, a full disk, and copying a file onto itself.
 */
#include "kesl/file.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

#include "kesl/filemap.hpp"
#include "kesl/vfs.hpp"
#include "tests/kesl/fixtures.hpp"
#include "tests/support/temporary-folder.hpp"

namespace Tests {
namespace {

// Opens like any file, but every write fails for want of space.
constexpr const char* FullDisk = "/dev/full";

struct Files : testing::Test {
  string path(const char* name) const { return folder.path(name).c_str(); }
  string write(const char* name, const char* text) const { return folder.write(name, text).c_str(); }

  TemporaryFolder folder;
};

TEST_F(Files, RandomTrafficThroughTheWindowMatchesAnArray) {
  std::mt19937 random(1);
  file disk;
  ASSERT_TRUE(disk.open(path("file"), file::mode::create));
  Bytes model;
  for (uint round = 0; round < 400; round++) {
    // Positions and lengths cluster around the page boundaries, and seeks reach past the end.
    auto nearPage = [&](uint pages) { return std::max<int>(0, random() % pages * 4096 - 2 + random() % 5); };
    // The range of offsets widens by a page every 40 rounds, so the file keeps growing during the
    // test.
    uint offset = nearPage(2 + round / 40), length = nearPage(3);
    disk.seek(int64(offset) - disk.offset(), file::index::relative);
    // Seeking past the end extends the file with zeros, even if a read follows.
    model.resize(std::max<size_t>(model.size(), offset));

    // Bytes read past the end come back as 0xff, so the expected block starts out that way.
    Bytes block(length, 0xff);
    if (random() % 2) {
      for (uint8& value : block) value = random();
      disk.write(block.data(), length);
      model.resize(std::max<size_t>(model.size(), offset + length));
      std::ranges::copy(block, model.begin() + offset);
    } else {
      std::copy_n(model.begin() + offset, std::min<size_t>(length, model.size() - offset), block.begin());
      Bytes read(length);
      disk.read(read.data(), length);
      ASSERT_TRUE(read == block) << round;
    }
    ASSERT_EQ(disk.size(), model.size());
    // Reading beyond the end leaves the position at the end.
    ASSERT_EQ(disk.offset(), std::min<size_t>(offset + length, model.size()));
  }
  EXPECT_TRUE(disk.close());
  EXPECT_TRUE(folder.read("file") == model);
}

TEST_F(Files, EachModeAllowsOnlyItsOwnTraffic) {
  file disk;
  EXPECT_FALSE(disk.open(path("file"), file::mode::update));
  ASSERT_TRUE(disk.open(write("file", "abc"), file::mode::read));
  // A second open fails while the file is open, and the reads below continue in the first one.
  EXPECT_FALSE(disk.open(path("file"), file::mode::read));
  // Ignored in read mode; `close` returns false below.
  disk.write('x');
  EXPECT_EQ(disk.read(), 'a');
  // Reading cannot extend the file, so the position stops at its size, 3.
  disk.seek(13);
  EXPECT_EQ(disk.read(), 0xff);
  EXPECT_EQ(disk.offset(), 3u);
  disk.seek(-9, file::index::relative);
  EXPECT_EQ(disk.offset(), 0u);
  EXPECT_FALSE(disk.close());

  ASSERT_TRUE(disk.open(path("file"), file::mode::update));
  // In update mode the same kind of seek does extend it, and two zeros follow "abc".
  disk.seek(5);
  EXPECT_TRUE(disk.close());
  EXPECT_EQ(folder.read("file"), (Bytes{'a', 'b', 'c', 0, 0}));

  // Write mode empties the file, so of the five bytes just the new one is left.
  ASSERT_TRUE(disk.open(path("file"), file::mode::write));
  disk.write('x');
  disk.seek(0);
  EXPECT_EQ(disk.read(), 0xff);
  EXPECT_TRUE(disk.close());
  EXPECT_STREQ(string::read(path("file")).data(), "x");
}

TEST_F(Files, AWriterLearnsThatTheDiskIsFull) {
  const uint8 data[] = {1, 2, 3};
  EXPECT_FALSE(file::write(FullDisk, data, sizeof data));
  EXPECT_FALSE(file::copy(write("file", "abc"), FullDisk));

  auto save = vfs::fs::file::open(FullDisk, vfs::file::mode::write);
  save->write(data, sizeof data);
  EXPECT_FALSE(save->flush());
  // The failure must not be forgotten once it has been reported.
  EXPECT_FALSE(save->flush());
}

TEST_F(Files, ACopyIsCompleteAndNeverHarmsItsSource) {
  ASSERT_TRUE(file::copy(fixturePath("sample.bin"), path("copy")));
  std::filesystem::create_hard_link(folder.path("copy"), folder.path("link"));
  // Three names for one file. Opening the target for writing before noticing this would empty the
  // source.
  for (const char* spelling : {"copy", "./copy", "link"})
    EXPECT_TRUE(file::copy(path("copy"), path(spelling)));
  // A missing source must not cost the target its content.
  EXPECT_FALSE(file::copy(path("missing"), path("copy")));
  EXPECT_TRUE(folder.read("copy") == fixture("sample.bin"));
}

TEST_F(Files, NeitherAFolderNorAMissingFileOpens) {
  // The empty name gives the path of the folder itself.
  for (const string& name : {path(""), path("missing")}) {
    EXPECT_FALSE(file::exists(name));
    EXPECT_EQ(file::read(name).size(), 0u);
    EXPECT_EQ(string::read(name).size(), 0u);
    EXPECT_FALSE(vfs::fs::file::open(name, vfs::file::mode::read));
    EXPECT_FALSE(filemap().p_open(name, filemap::mode::read));
  }
}

TEST_F(Files, SeeksReachTheWholeFourGibibytes) {
  // 3 GiB is beyond the range of a signed 32-bit offset. The file is extended without writing the
  // bytes between.
  constexpr uint64 Size = 0xc000'0000;
  std::filesystem::resize_file(write("sparse", "abcdef").data(), Size);
  auto data = vfs::fs::file::open(path("sparse"), vfs::file::mode::read);
  EXPECT_EQ(data->size(), Size);
  data->seek(Size - 1);
  // The last byte is 0, and the one past the end reads as 0xff.
  EXPECT_EQ(data->readl(2), 0xff00u);
  EXPECT_EQ(data->offset(), Size);
  // 2^32 + 5 ends up at position 5, the 'f'.
  data->seek(0x1'0000'0005);
  EXPECT_EQ(data->read(), 'f');
  data->seek(-1);
  EXPECT_EQ(data->offset(), 0u);
}

TEST_F(Files, ADiskFileIsCompleteOnceItsLastHolderLetsGo) {
  auto save = vfs::fs::file::open(path("save.ram"), vfs::file::mode::write);
  save->write('a');
  EXPECT_TRUE(save->flush());
  // Checked while the file is still open, so the flush alone has to bring the byte to disk.
  EXPECT_EQ(folder.readText("save.ram"), "a");
  save->write('b');
  // Releasing the last holder writes what is still buffered, here the 'b'.
  save.reset();
  EXPECT_STREQ(vfs::fs::file::open(path("save.ram"), vfs::file::mode::read)->reads().data(), "ab");
}

TEST_F(Files, AMappingIsSharedWithTheDisk) {
  filemap mapping;
  ASSERT_TRUE(mapping.p_open(write("file", "abc"), filemap::mode::update));
  ASSERT_EQ(mapping.size(), 3u);
  mapping.data()[1] = 'x';
  // Opening again gives up the first mapping. An empty file opens as well, but has no data to
  // point to.
  EXPECT_TRUE(mapping.p_open(write("empty", ""), filemap::mode::read));
  EXPECT_EQ(mapping.data(), nullptr);
  EXPECT_EQ(folder.readText("file"), "axc");
}

TEST(MemoryFile, OwnsItsBytesAndNeverGrows) {
  uint8 bytes[] = {1, 2, 3, 4};
  auto memory = vfs::memory::file::open(bytes, 3);
  bytes[0] = 9;
  // The change to `bytes` does not show, as the file has its own copy. Past the end it reads
  // zeros, unlike a file on disk.
  EXPECT_EQ(memory->readl(4), 0x00030201u);
  EXPECT_EQ(memory->offset(), 3u);
  EXPECT_TRUE(memory->flush());

  memory->seek(13);
  // Dropped without moving the position, so the seek below goes from 13 to 2.
  memory->write(7);
  memory->seek(-11, vfs::file::index::relative);
  // The 9 lands on the last byte and the 2 is dropped, which makes `flush` report failure.
  memory->write(bytes, 2);
  EXPECT_FALSE(memory->flush());

  memory->seek(1);
  memory->read(bytes, 4);
  EXPECT_EQ(exactCopy(std::span(bytes)), (Bytes{2, 9, 0, 0}));
}

}  // namespace
}  // namespace Tests
