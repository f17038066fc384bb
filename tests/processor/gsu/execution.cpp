/*
 * Runs the GSU core on a Bench and compares its registers, flags and hook calls with what is
 * expected. In the table test, prepare sets up the registers and flags, describe lists the fields
 * before and after, and the differences together with the log form one text to compare. Further
 * tests sweep the branches and the prefix state over their opcodes. The last two fix the layout of
 * a saved state and require a second core, loaded from the first, to run on identically.
 */
#include <random>
#include <sstream>

#include "tests/processor/gsu/bench.hpp"
#include "tests/support/state.hpp"

namespace Tests {
namespace {

constexpr char FlagLetters[] = "ZCSV";  // SFR bits 1 to 4

// A word without an equals sign is a set of flag letters; the others name a register. Register
// numbers are decimal and values hexadecimal, so "r12=1f" puts 31 in R12.
void prepare(Bench& gsu, const std::string& settings) {
  std::istringstream words{settings};
  for (std::string word; words >> word;) {
    auto equals = word.find('=');
    if (equals == word.npos) {
      for (uint flag = 0; flag < 4; flag++) {
        if (word.find(FlagLetters[flag]) != word.npos)
          gsu.sfr.assign(gsu.sfr.word(gsu.prefix) | 2 << flag, gsu.prefix);
      }
      continue;
    }
    uint value = std::stoul(word.substr(equals + 1), nullptr, 16);
    if (word.starts_with("clsr")) gsu.clsr = value;
    if (word.starts_with("ms0")) gsu.cfgr.ms0 = value;
    if (word.starts_with("r")) gsu.r[std::stoul(word.substr(1))] = value;
  }
}

// The fields come in a fixed order, so two lists can be compared by index. R15 is left out, since
// it moves with every instruction.
std::vector<std::string> describe(const Bench& gsu) {
  std::vector<std::string> fields;
  auto add = [&](const string& name, uint value) { fields.push_back(string{name, "=", hex(value)}.data()); };
  for (uint n = 0; n < 15; n++) add({"r", n}, gsu.r[n]);
  add("pbr", gsu.pbr);
  add("cbr", gsu.cbr);
  add("rombr", gsu.rombr);
  add("rambr", gsu.rambr);
  add("colr", gsu.colr);
  auto& por = gsu.por;
  // The separate fields are packed into one number with transparent in bit 0.
  add("por", por.obj << 4 | por.freezeHigh << 3 | por.highNibble << 2 | por.dither << 1 | por.transparent);
  std::string flags;
  for (uint flag = 0; flag < 4; flag++) {
    if (bit(gsu.sfr.word(gsu.prefix), flag + 1)) flags += FlagLetters[flag];
  }
  fields.push_back("[" + flags + "]");
  return fields;
}

// The same seed gives the same bytes, so two cores can be given equal code and a failure can be
// repeated.
Bytes noise(uint size, uint seed) {
  std::mt19937 random{seed};
  Bytes bytes(size);
  for (uint8& value : bytes) value = random();
  return bytes;
}

}  // namespace

TEST(Gsu, EachInstructionChangesWhatItShouldAndNothingElse) {
  for (const Case& row : cases(Execution)) {
    Bench gsu{row.code};
    prepare(gsu, row.before);
    auto before = describe(gsu);
    // The unused part of the bank is zero, the opcode of STOP, so a program ends once that reaches
    // the pipeline. The count bounds a program that loops.
    for (uint count = 0; gsu.pipeline && count < 100; count++) gsu.execute();

    string changes;
    for (uint index = 0; auto& field : describe(gsu)) {
      // A field that kept its value adds nothing, so a register changed by mistake appears as
      // extra text.
      if (field != before[index++]) changes.append(" ", field);
    }
    EXPECT_EQ(changes.append(gsu.log).strip().data(), row.after)
        << row.before << " " << testing::PrintToString(row.code);
  }
}

TEST(Gsu, BranchesTestTheirFlags) {
  // From BRA to BVS, a bit for each of the sixteen values of OV, S, CY and Z.
  constexpr uint16 Taken[] = {0xffff, 0xf00f, 0x0ff0, 0x5555, 0xaaaa, 0x0f0f,
                              0xf0f0, 0x3333, 0xcccc, 0x00ff, 0xff00};
  for (uint8 opcode = 0x05; opcode <= 0x0f; opcode++) {
    for (uint flags = 0; flags < 16; flags++) {
      Bench gsu{{opcode, 0x80}};
      // Z, CY, S and OV are SFR bits 1 to 4, so the loop's value moves up by one; unshifted, it is
      // also the index into the mask.
      gsu.sfr.assign(flags << 1, gsu.prefix);
      gsu.execute();
      // The operand 80 is -128. With opcode and operand at 1000 and 1001, R15 is 1002 when the
      // branch is decided: taken gives 1002 - 80 = 0f82, and otherwise execute steps on to 1003.
      EXPECT_EQ(gsu.r[15], bit(Taken[opcode - 0x05], flags) ? 0x0f82 : 0x1003) << +opcode << " " << flags;
    }
  }
}

TEST(Gsu, OnlyPrefixesAndBranchesLeaveAPrefixStanding) {
  for (uint opcode = 0; opcode < 256; opcode++) {
    for (uint mode = 0; mode < 8; mode++) {
      Bench gsu{{uint8(opcode)}};
      // Bit 2 of the mode stands for a preceding WITH, SFR bit 12, and the lower two bits for the
      // ALT flags in bits 8 and 9.
      bool with = mode & 4;
      gsu.sfr.assign(with << 12 | (mode & 3) << 8, gsu.prefix);
      gsu.prefix.source = gsu.prefix.destination = 5;
      gsu.execute();

      uint group = opcode >> 4;
      // Branches, ALT1 to ALT3 and WITH always keep the prefix. Groups 1 and b are TO and FROM,
      // which are prefixes too, but after a WITH they become moves and end it.
      bool keeps = (opcode >= 0x05 && opcode <= 0x0f) || (opcode >= 0x3d && opcode <= 0x3f) || group == 0x2 ||
                   (!with && (group == 0x1 || group == 0xb));
      // The mask 1300 covers the WITH and ALT bits. Both register selections must have gone back
      // from 5 to 0 as well.
      bool reset = !(gsu.sfr.word(gsu.prefix) & 0x1300) && !gsu.prefix.source && !gsu.prefix.destination;
      EXPECT_NE(keeps, reset) << opcode << " in mode " << mode;
    }
  }
}

TEST(Gsu, StopInterruptsUnlessMaskedAndEmptiesThePipeline) {
  for (bool masked : {false, true}) {
    // The d1 is in the pipeline by the time STOP runs. STOP must replace it with 01, a NOP, so
    // that it does not execute later.
    Bench gsu{{0x00, 0xd1}};
    gsu.sfr.g = true;
    gsu.cfgr.irqMask = masked;
    gsu.execute();
    // G was set before, so both expected words also show that STOP clears it; 8000 is the
    // interrupt bit alone.
    EXPECT_EQ(gsu.sfr.word(gsu.prefix), masked ? 0x0000 : 0x8000);
    EXPECT_STREQ(gsu.log.data(), " stop");
    EXPECT_EQ(gsu.pipeline, 0x01);
  }
}

TEST(Gsu, AStateHasItsFixedLayoutAndIsBroughtIntoRange) {
  Bench gsu;
  // More bytes than the 666 that a state takes. Loading ff everywhere shows how far each field is
  // cut: flags become 1, and narrower numbers keep just their valid bits.
  restore(gsu, Bytes(1024, 0xff));

  Bytes expected;
  auto add = [&](const Bytes& bytes, uint times = 1) {
    while (times--) expected.insert(expected.end(), bytes.begin(), bytes.end());
  };
  add({0xff}, 3);                                      // pipeline, RAM address
  add({0xff, 0xff, 1}, 16);                            // R0-R15
  add({0xff, 0xff, 0x7f, 0x7f, 1, 0xf0, 0xff, 0xff});  // SFR, PBR, ROMBR, RAMBR, CBR, SCBR
  add({3, 0, 0, 0, 1, 1, 3, 0, 0, 0});                 // SCMR
  add({0xff, 1, 1, 1, 1, 1, 1, 0xff, 1, 1, 1});        // COLR, POR, BRAMR, VCR, CFGR, CLSR
  add({0xff}, 12);                                     // buffers
  add({15, 0, 0, 0}, 2);                               // selections
  add({0xff}, 512);
  add({1}, 32);
  add({0xff}, 22);  // pixel caches
  EXPECT_EQ(stateOf(gsu), expected);
}

TEST(Gsu, RandomProgramsContinueIdenticallyFromAState) {
  for (uint seed = 0; seed < 20; seed++) {
    Bench first, second;
    // The code belongs to the Bench and not to the state, so the second core needs its own equal
    // copy.
    first.code = second.code = noise(0x10000, seed);
    restore(first, noise(1024, seed));
    for (uint count = 0; count < 1000; count++) first.execute();
    // The first core has a thousand steps behind it; its log must start afresh to match that of
    // the second.
    first.log = "";
    restore(second, stateOf(first));
    for (uint count = 0; count < 1000; count++) {
      first.execute();
      second.execute();
    }
    EXPECT_EQ(stateOf(first), stateOf(second));
    EXPECT_STREQ(first.log.data(), second.log.data());
  }
}

}  // namespace Tests
