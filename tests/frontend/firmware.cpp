/*
 * Runs a program for each of three coprocessors with its firmware appended to the image, and again
 * with the firmware in the system folder. Both tests take their chip from the table Boards, and
 * both look for the program's answer in a saved state.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "tests/sfc/coprocessor/firmware/answers.hpp"
#include "tests/support/player.hpp"

namespace Tests {
namespace {

struct Board {
  const char* chip;
  std::vector<std::string> files;
  uint64 answer;  // as its program leaves it in work RAM
  uint answerSize;
};

// GoogleTest calls this to print a parameter, and here the text also names the test, so chip may
// hold only letters, digits and underscores.
void PrintTo(const Board& board, std::ostream* stream) { *stream << board.chip; }

struct Firmware : testing::TestWithParam<Board>, Player {
  // Appended firmware is told by what the image's size leaves over, which for the ST018 needs 256 KiB of ROM.
  Firmware() { image.resize(0x40000); }

  static Bytes firmware(const std::string& name) { return built("programs/firmware/" + name); }

  // The answer is laid out in little-endian order and sought anywhere in the state, so no offset
  // of work RAM is needed.
  bool computesItsAnswer() {
    run(2);
    Bytes answer(GetParam().answerSize);
    writeLittle(answer.data(), answer.size(), GetParam().answer);
    Bytes state = saveState();
    return std::search(state.begin(), state.end(), answer.begin(), answer.end()) != state.end();
  }

  Bytes image = program(std::string("sfc/coprocessor/") + GetParam().chip);
};

TEST_P(Firmware, MayBeAppendedToTheImage) {
  for (auto& name : GetParam().files) std::ranges::copy(firmware(name), std::back_inserter(image));
  boot(image);
  EXPECT_TRUE(computesItsAnswer());
}

TEST_P(Firmware, IsNamedInTheLogUntilAllOfItIsInTheSystemFolder) {
  // Each pass expects the next file to be named and then supplies it, so only the last pass leaves
  // the set complete. Clearing the errors keeps an earlier message from counting.
  for (auto& name : GetParam().files) {
    errors.clear();
    EXPECT_FALSE(insert(image));
    EXPECT_NE(errors.find("Could not find missing file: " + name), errors.npos) << errors;
    disk.write("system/" + name, firmware(name));
  }
  boot(image);
  EXPECT_TRUE(computesItsAnswer());
}

const Board Boards[] = {
    {"necdsp", {"dsp1b.program.rom", "dsp1b.data.rom"}, uint32(dspSum(0x0202)) << 16 | dspSum(0x0101), 4},
    {"hitachidsp", {"cx4.data.rom"}, cx4Sum(), 3},
    {"armdsp", {"st018.program.rom", "st018.data.rom"}, st018Sum(), 4},
};

INSTANTIATE_TEST_SUITE_P(Chips, Firmware, testing::ValuesIn(Boards), testing::PrintToStringParamName());

}  // namespace
}  // namespace Tests
