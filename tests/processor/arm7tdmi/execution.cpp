/*
 * Runs the ARM7TDMI core on a Board and compares registers, cycle logs and saved states with what
 * is expected. A table row passes through apply into a map of values, which forEachRegister first
 * writes into the core and later, with the expected changes laid over it, checks against the core.
 * Other tests sweep conditions and opcodes, or run the compiled workload beside the same C on the
 * host. The state tests fix the byte layout and then load a state into a second Board, which must
 * run on just like the first. Memory is not part of a state, so tests that need it copy it
 * separately.
 */
#include <map>
#include <random>
#include <sstream>

#include "tests/processor/arm7tdmi/board.hpp"
#include "tests/processor/arm7tdmi/workload.h"
#include "tests/support/state.hpp"

namespace Tests {
namespace {

using Values = std::map<std::string, uint32>;

// Lays settings such as "r1=2000 flags=ZC" over the values.
void apply(Values& values, const std::string& settings) {
  std::istringstream words(settings);
  // A name runs up to its equals sign, and skipping white space first lets settings be set apart
  // by several spaces.
  for (std::string name, value; std::getline(words >> std::ws, name, '=');) {
    // If the text ends right after a name, the next getline fails at once and leaves its target
    // alone, so the previous setting's value would be used again.
    value.clear();
    std::getline(words, value, ' ');
    if (name != "flags") {
      values[name] = std::stoul(value, nullptr, 16);
      continue;
    }
    // All four flags are written, not just the named ones: "flags=ZC" sets bits 30 and 29 and
    // clears 31 and 28.
    for (uint flag = 0; flag < 4; flag++)
      setBit(values["cpsr"], 28 + flag, value.find("VCZN"[flag]) != value.npos);
  }
}

// Calls `visit` with the name and place of every register but r15, each bank holding its own mode's copies.
void forEachRegister(ArmRegisters& registers, auto visit) {
  registers.banked([&] {
    for (uint n = 0; n < 15; n++) visit("r" + std::to_string(n), registers.r[n]);
    visit("cpsr", registers.cpsr);
    auto visitBank = [&](const std::string& suffix, auto& bank) {
      // The size of a bank gives its first register: seven entries start at r8, two at r13. The
      // suffix keeps a banked "r13_irq" apart from the main "r13" in the map.
      for (uint n = 15 - std::size(bank.r); n < 15; n++) visit("r" + std::to_string(n) + suffix, bank[n]);
      visit("spsr" + suffix, bank.spsr);
    };
    visitBank("_fiq", registers.fiq);
    visitBank("_irq", registers.irq);
    visitBank("_svc", registers.supervisor);
    visitBank("_abt", registers.abort);
    visitBank("_und", registers.undefined);
  });
}

// These overloads let one generic visitor handle plain registers and status registers alike, both
// as 32-bit words.
uint32 valueOf(uint32 word) { return word; }
uint32 valueOf(const PSR& psr) { return psr.word(); }
void setValue(uint32& word, uint32 value) { word = value; }

// Control bits and flags are set by separate calls, so both are needed to take over a whole word.
void setValue(PSR& psr, uint32 value) {
  psr.setControl(value);
  psr.setFlags(value);
}

TEST(Arm7tdmi, InstructionsChangeWhatTheyShouldInTheirOwnCycles) {
  for (const Case& row : cases("execution")) {
    SCOPED_TRACE(row.source + " with " + row.first);
    // System mode, with the T bit 20 added for Thumb, and a single step, unless the row says
    // otherwise.
    Values values{{"cpsr", row.thumb ? 0x3f : 0x1f}, {"steps", 1}};
    apply(values, row.first);

    Board arm;
    arm.place(Case::Address, row.code);
    // The bytes 81 to 90 all have their top bit set, so a signed load differs from an unsigned
    // one. The word at 2000 reads as 84838281.
    for (uint index = 0; index < 16; index++) arm.memory[0x2000 + index] = 0x81 + index;
    for (auto& [name, value] : values) {
      // A name such as "[2000]" is a memory address; stoul stops at the closing bracket.
      if (name[0] == '[') arm.poke(std::stoul(name.substr(1), nullptr, 16), value);
    }
    // Looking up a register that the row does not name adds it to the map as zero, so the whole
    // register set starts out known.
    forEachRegister(arm.registers,
                    [&](const std::string& name, auto& place) { setValue(place, values[name]); });
    arm.irq = values["irq"];
    arm.assign(15, Case::Address);
    arm.run(values["steps"]);

    // The expected changes go over the starting values in the same map. A register that the row
    // does not mention must therefore still hold what it began with.
    apply(values, row.second);
    forEachRegister(arm.registers, [&](const std::string& name, auto& place) {
      EXPECT_EQ(valueOf(place), values[name]) << name << " is " << std::hex << valueOf(place);
    });
    EXPECT_EQ(arm.cycles, row.third);
    // Naming "pc" says that the instruction refills the pipeline, and leaving it out says that it
    // does not. The target shows up only once the next instruction executes, hence the extra step
    // below, after the cycles have been compared.
    EXPECT_EQ(bool(arm.pipeline.reload), values.contains("pc"));
    if (values.contains("r15")) {
      EXPECT_EQ(arm.r(15), values["r15"]);
    }
    if (values.contains("pc")) {
      arm.run(1);
      EXPECT_EQ(arm.pipeline.execute.address, values["pc"]);
    }
  }
}

TEST(Arm7tdmi, ConditionsFollowTheFlags) {
  // One bit for each value of NZCV, from EQ to NV.
  constexpr uint16 Holds[] = {0xf0f0, 0x0f0f, 0xcccc, 0x3333, 0xff00, 0x00ff, 0xaaaa, 0x5555,
                              0x0c0c, 0xf3f3, 0xaa55, 0x55aa, 0x0a05, 0xf5fa, 0xffff, 0x0000};
  // The condition field, bits 28 to 31, is zero here so that each condition can be put in with an
  // or.
  constexpr uint32 MoveOneToR0 = 0x03a00001;
  Board arm;
  for (uint condition = 0; condition < 16; condition++) {
    arm.poke(0, condition << 28 | MoveOneToR0);
    for (uint flags = 0; flags < 16; flags++) {
      // The reset must come before each run: r0 has to be back at zero, or a 1 left by an earlier
      // pass would look like a condition that holds.
      arm.power();
      arm.cpsr().setFlags(flags << 28);
      arm.run(1);
      // For EQ the mask is f0f0: with Z alone the flags are 4, bit 4 is set and r0 becomes 1; with
      // no flags bit 0 is clear and r0 stays 0.
      EXPECT_EQ(arm.r(0), bit(Holds[condition], flags)) << condition << " " << flags;
    }
  }
}

TEST(Arm7tdmi, FetchesAreSequentialUntilDataOrABranchIntervenes) {
  Board arm;
  EXPECT_EQ(arm.cpsr().word(), 0xd3u);
  EXPECT_EQ(arm.registers.supervisor.spsr.word(), 0x40u);

  arm.place(0, armProgram("fetches"));
  arm.logFetches = true;
  // One text per step. The first fills the pipeline with an N and two S fetches. After the store
  // to 100, and again after the internal cycle, the next fetch is N. The fifth step refills from
  // 10 in halfwords, as the core has entered Thumb state.
  for (const char* cycles : {"NPw:0 NPw:4 SPw:8", "SPw:c NwT:100=0", "NPw:10", "SPw:14",
                             "NPh:10 SPh:12 SPh:14", "SPh:16 i", "NPh:18"}) {
    arm.cycles.clear();
    arm.run(1);
    EXPECT_EQ(arm.cycles, cycles);
  }
}

TEST(Arm7tdmi, ExactlyTheUnassignedOpcodesAreUndefined) {
  Board arm;
  arm.logging = false;
  // Disassembles and then runs one opcode from a fresh reset. Both views must agree on whether it
  // is undefined; the return value tells whether the trap was taken.
  auto undefined = [&](uint32 opcode, bool thumb) {
    arm.power();
    arm.cpsr().t = thumb;
    arm.poke(0, opcode);
    bool shown = arm.disassemble(0) == "00000000  undefined";
    arm.run(1);
    // The mode alone is not enough: the pipeline must also be due for a reload, as it is after
    // entering an exception.
    bool trapped = arm.cpsr().mode == PSR::Undefined && arm.pipeline.reload;
    EXPECT_EQ(shown, trapped) << std::hex << opcode;
    return trapped;
  };

  uint count = 0;
  // The upper eight bits of the slot become opcode bits 20 to 27 and the lower four become bits 4
  // to 7, with the operand bits left zero. Slot 097 gives e0900070.
  for (uint slot = 0; slot < 4096; slot++)
    count += undefined(0xe0000000 | slot >> 4 << 20 | (slot & 15) << 4, false);
  EXPECT_EQ(count, 1149u);

  for (uint opcode = 0; opcode < 0x10000; opcode++) {
    auto within = [&](uint first, uint last) { return opcode >= first && opcode <= last; };
    ASSERT_EQ(undefined(opcode, true), within(0x4780, 0x47ff) || within(0xb100, 0xb3ff) ||
                                           within(0xb600, 0xbbff) || within(0xbe00, 0xbfff) ||
                                           within(0xe800, 0xefff))
        << std::hex << opcode;
  }
}

TEST(Arm7tdmi, CompiledCGivesTheResultsOfTheHost) {
  constexpr uint32 Results = 0x8000;
  for (bool thumb : {false, true}) {
    for (uint32 seed : {1u, 0xdeadbeefu, 0x7fffffffu}) {
      Board arm;
      arm.logging = false;
      arm.place(0, armProgram(thumb ? "workload-thumb" : "workload-arm"));
      // By the ARM calling convention r0 and r1 carry the first two arguments, here the seed and
      // the place for the results.
      arm.assign(0, seed);
      arm.assign(1, Results);
      bool ranThumb = false;
      for (uint steps = 0; !arm.registers.supervisor.spsr.i; steps++) {
        ASSERT_LT(steps, 1'000'000u);
        arm.instruction();
        // Gathered over the whole run, so that a Thumb build which stayed in ARM state could not
        // pass.
        ranThumb |= arm.cpsr().t;
      }
      EXPECT_EQ(ranThumb, thumb);

      uint32 expected[WorkloadResults];
      workload(seed, expected);
      for (uint index = 0; index < WorkloadResults; index++) {
        EXPECT_EQ(arm.get(Board::Word, Results + 4 * index), expected[index]) << thumb << " " << index;
      }
    }
  }
}

// The size in bytes of a saved core, also used to make random states of the right length.
constexpr uint StateSize = 203;

TEST(Arm7tdmi, TheStateKeepsItsLayout) {
  Board arm;
  arm.registers.fiq[8] = 0xa1;
  arm.registers.irq[13] = 0xa2;
  arm.registers.abort[14] = 0xa3;
  arm.registers.undefined.spsr.n = true;
  arm.pipeline.decode.instruction = 0xa4;
  arm.irq = true;

  Bytes expected(StateSize);
  // Some of these follow from reset and from the fields set above: 134 is F in the supervisor
  // SPSR, which starts as 40, and 171 is N in the undefined mode's SPSR.
  for (uint offset : {66, 67, 134, 171, 172, 173, 202}) expected[offset] = 1;
  expected[64] = PSR::Supervisor;
  expected[72] = 0xa1;
  expected[108] = 0xa2;
  expected[144] = 0xa3;
  expected[187] = 0xa4;
  EXPECT_EQ(stateOf(arm), expected);
}

// Whichever mode is current, a state holds r8-r14 in the layout above: the main copies first, then each
// bank's own, and a load puts the current mode's copies back in use.
TEST(Arm7tdmi, AStateKeepsEachModesRegistersInItsOwnBank) {
  // Registers from firstBanked up to r14 have a copy of their own, stored from bankOffset on.
  // System has none, so its 15 keeps the offset from being used.
  struct Row {
    PSR::Mode mode;
    uint firstBanked;
    uint bankOffset;
  };
  for (auto [mode, firstBanked, bankOffset] :
       {Row{PSR::FIQ, 8, 72}, Row{PSR::IRQ, 13, 108}, Row{PSR::Supervisor, 13, 124}, Row{PSR::Abort, 13, 140},
        Row{PSR::Undefined, 13, 156}, Row{PSR::System, 15, 0}}) {
    SCOPED_TRACE(uint(mode));
    Board arm;
    arm.registers.setMode(mode);
    for (uint n = 8; n < 15; n++) arm.assign(n, 0xa0 + n);

    Bytes state = stateOf(arm);
    for (uint n = 8; n < 15; n++) {
      bool banked = n >= firstBanked;
      // The values fit in one byte, so the low byte of each little-endian word is enough. A banked
      // register leaves its main copy at zero.
      EXPECT_EQ(state[4 * n], banked ? 0 : 0xa0 + n) << n;
      if (banked) {
        // In IRQ mode r14 is the second banked register and lies at 108 + 4 * 1 = 112.
        EXPECT_EQ(state[bankOffset + 4 * (n - firstBanked)], 0xa0 + n) << n;
      }
    }

    Board copy;
    restore(copy, state);
    EXPECT_EQ(copy.cpsr().mode, mode);
    for (uint n = 8; n < 15; n++) EXPECT_EQ(copy.r(n), 0xa0 + n) << n;
    // Leaving the mode must put its copies away and bring back the main ones, which shows that the
    // load filled both places.
    copy.registers.setMode(PSR::User);
    for (uint n = 8; n < 15; n++) EXPECT_EQ(copy.r(n), n >= firstBanked ? 0 : 0xa0 + n) << n;
  }
}

TEST(Arm7tdmi, RandomProgramsFromRandomStatesContinueIdenticallyAfterALoad) {
  std::mt19937 random(7);
  auto scramble = [&](Bytes& bytes) { std::ranges::generate(bytes, std::ref(random)); };
  Board original, copy;
  original.logFetches = copy.logFetches = true;
  scramble(original.memory);

  for (uint round = 0; round < 500; round++) {
    Bytes state(StateSize);
    // About half of the bytes are zeroed next, or nearly every flag would load as set.
    scramble(state);
    // A flag loads as set unless its byte is zero.
    for (uint8& byte : state) byte *= random() & 1;
    restore(original, state);
    // The vectors get new code, or every round would soon be the same.
    for (uint32 address = 0; address < 0x40; address += 4) original.poke(address, random());
    // A few steps take the core from an arbitrary state to one that execution itself has produced,
    // at varying points of a program.
    original.run(1 + random() % 8);

    // The state leaves out memory, and the programs may have written to it, so it is copied anew
    // each round.
    copy.memory = original.memory;
    restore(copy, stateOf(original));
    for (Board* arm : {&original, &copy}) {
      // The original has already logged its first steps; both logs must cover the same 40.
      arm->cycles.clear();
      arm->run(40);
      arm->disassemble();
    }
    ASSERT_EQ(copy.cycles, original.cycles);
    ASSERT_EQ(stateOf(copy), stateOf(original));
  }
}

}  // namespace
}  // namespace Tests
