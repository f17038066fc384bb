/*
 * Drives a uPD96050 core by encoded instructions and checks its registers, flags, pointers, jumps,
 * stack, host port and saved state. The derived bench writes a word at the program counter and
 * executes it, so tests chain instructions without laying out a program. The last two tests work
 * on whole states: one splits a random run through a save, the other fixes the byte layout.
 */
#include <gtest/gtest.h>
#include <map>

#include "tests/processor/upd96050/encoding.hpp"
#include "tests/support/state.hpp"

namespace Tests {
namespace {

using Revision = uPD96050::Revision;
using Flag = uPD96050::Flag;

struct Bench : uPD96050 {
  explicit Bench(Revision model = Revision::uPD96050) {
    revision = model;
    power();
  }

  void run(uint32 opcode) {
    programROM[regs.pc] = opcode;
    exec();
  }

  // Moves a source to SOL and reads it from so. This is a real instruction: the counter advances,
  // and reading DR raises the host request again.
  uint16 fetch(uint src) {
    run(Op{.src = src, .dst = To::SOL});
    return regs.so;
  }
};

// In the order of a state: o is ov0, O is ov1, s is s0 and S is s1.
constexpr std::string_view FlagLetters = "oOzcsS";

// Letters may come in any order, and a missing one means false. The member order of Flag must
// match FlagLetters, since the braces fill it by position.
Flag flagsOf(std::string_view text) {
  auto has = [&](uint index) { return text.find(FlagLetters[index]) != text.npos; };
  return {has(0), has(1), has(2), has(3), has(4), has(5)};
}

std::string textOf(Flag flag) {
  std::string text;
  for (uint index = 0; bool level : {flag.ov0, flag.ov1, flag.z, flag.c, flag.s0, flag.s1}) {
    if (level) text += FlagLetters[index];
    index++;
  }
  return text;
}

TEST(Upd96050, TheAluAndItsFlags) {
  struct {
    Alu alu;
    uint16 q, p;
    bool otherCarry;
    const char* before;
    uint16 result;
    const char* after;
  } cases[] = {
      {Nop, 0x1234, 0x0001, 1, "oOzcsS", 0x1234, "oOzcsS"},
      {Or, 0x800c, 0x000a, 1, "ozc", 0x800e, "sS"},
      {Or, 0x8000, 0x0000, 0, "O", 0x8000, "s"},  // s1 is held once more as ov1 falls
      {And, 0x0f0f, 0xf0f0, 1, "oOcsS", 0x0000, "zS"},
      {Xor, 0xff00, 0xf00f, 1, "csS", 0x0f0f, ""},
      {Sub, 0x0005, 0x0005, 1, "c", 0x0000, "z"},
      {Sub, 0x0000, 0x0001, 0, "", 0xffff, "csS"},
      {Sub, 0x8000, 0x0001, 0, "S", 0x7fff, "oO"},
      {Sub, 0x0000, 0x8000, 0, "", 0x8000, "oOcsS"},
      {Add, 0xffff, 0x0001, 1, "", 0x0000, "zc"},
      {Add, 0x7fff, 0x0001, 0, "", 0x8000, "oOsS"},
      {Add, 0x8000, 0x8000, 0, "", 0x0000, "oOzc"},
      {Add, 0x0001, 0x0001, 0, "oOS", 0x0002, "OS"},    // still out of range
      {Add, 0x8000, 0xffff, 0, "oOsS", 0x7fff, "ocS"},  // back in range
      {Add, 0x7fff, 0x0001, 0, "OS", 0x8000, "oOsS"},   // further out
      {Sub, 0x7fff, 0xffff, 0, "oO", 0x8000, "ocs"},    // back from below
      {Sbb, 0x0005, 0x0002, 1, "", 0x0002, ""},
      {Sbb, 0x0005, 0x0002, 0, "c", 0x0003, ""},
      {Sbb, 0x0005, 0xffff, 1, "", 0x0005, ""},  // a result equal to Q shows no carry
      {Sbb, 0x8000, 0x0000, 1, "", 0x7fff, "oO"},
      {Adc, 0xfffe, 0x0001, 1, "", 0x0000, "zc"},
      {Adc, 0x0005, 0x0002, 0, "c", 0x0007, ""},
      {Adc, 0x0005, 0xffff, 1, "", 0x0005, ""},
      {Dec, 0x0000, 0x8000, 1, "", 0xffff, "csS"},
      {Dec, 0x8000, 0x8000, 1, "", 0x7fff, "oO"},
      {Inc, 0xffff, 0x8000, 1, "", 0x0000, "zc"},
      {Inc, 0x7fff, 0x8000, 1, "", 0x8000, "oOsS"},
      {Cmp, 0x00ff, 0x1111, 1, "oc", 0xff00, "sS"},
      {Shr1, 0x8003, 0, 0, "oO", 0xc001, "cs"},
      {Shr1, 0x4002, 0, 1, "c", 0x2001, ""},
      {Shl1, 0x8000, 0, 0, "oOc", 0x0000, "zc"},
      {Shl1, 0x4001, 0, 1, "", 0x8003, "sS"},
      {Shl2, 0xc101, 0, 0, "oc", 0x0407, ""},
      {Shl4, 0xf801, 0, 0, "oc", 0x801f, "sS"},
      {Xchg, 0x1280, 0, 1, "oc", 0x8012, "sS"},
  };
  Bench dsp;
  for (auto& test : cases) {
    for (bool b : {false, true}) {
      SCOPED_TRACE(testing::Message() << "case " << &test - cases << (b ? " on b" : " on a"));
      uint16 &q = b ? dsp.regs.b : dsp.regs.a, &other = b ? dsp.regs.a : dsp.regs.b;
      Flag &flag = b ? dsp.flagB : dsp.flagA, &otherFlag = b ? dsp.flagA : dsp.flagB;
      q = test.q;
      other = 0x5555;
      flag = flagsOf(test.before);
      // Adc and Sbb take their carry from the other accumulator's flags: 5 - 2 - 1 gives 2 with it
      // set, and 3 with it clear although the own carry is set.
      otherFlag = {.c = test.otherCarry};
      // Op reads TRB by default, so this value reaches the ALU over Idb as its second operand.
      dsp.regs.trb = test.p;
      dsp.run(Op{.alu = test.alu, .p = Idb, .b = b});
      EXPECT_EQ(q, test.result);
      EXPECT_EQ(textOf(flag), test.after);
      EXPECT_EQ(other, 0x5555);
      EXPECT_EQ(textOf(otherFlag), test.otherCarry ? "c" : "");
    }
  }
}

TEST(Upd96050, EverySourceShowsItsDestination) {
  Bench dsp;
  dsp.dataROM[0x0f5] = 0xd00d;
  dsp.regs.si = 0x5151;
  // A destination gets f0f0 plus its number. DP and RP keep eleven bits, so f0f4 becomes 0f4. DP
  // is set before MEM, so the store and the later read use the same address. KLR and KLM are
  // absent, as they load both factors at once.
  for (uint dst : {To::A, To::B, To::TR, To::DP, To::RP, To::DR, To::K, To::L, To::TRB, To::MEM, To::NON})
    dsp.run(ld(0xf0f0 + dst, dst));
  uint16 expected[] = {0xf0fe, 0xf0f1, 0xf0f2, 0xf0f3, 0x00f4, 0x00f5, 0xd00d, 0x8000,
                       0xf0f6, 0xf0f6, 0x8000, 0x5151, 0x5151, 0xf0fa, 0xf0fd, 0xf0ff};
  for (uint src = 0; src < 16; src++) EXPECT_EQ(dsp.fetch(src), expected[src]) << src;
  dsp.flagA.s1 = true;
  EXPECT_EQ(dsp.fetch(From::SGN), 0x7fff);
}

TEST(Upd96050, AMoveCarriesTheOldValueAndWinsOverTheAlu) {
  Bench dsp;
  dsp.regs.a = 5;
  dsp.dataRAM[0] = 0x20;
  // The store takes the old A, 5, while the addition puts 5 + 20 into A. DP steps after the store,
  // so the word lands at 0.
  dsp.run(Op{.alu = Add, .p = Ram, .src = From::A, .dst = To::MEM, .dpl = DpInc});
  EXPECT_EQ(dsp.regs.a, 0x25);
  EXPECT_EQ(dsp.dataRAM[0], 5);
  dsp.regs.tr = 0x25;
  // 25 - 25 is 0 and sets Z, but the move then overwrites that result with TR.
  dsp.run(Op{.alu = Sub, .p = Idb, .src = From::TR, .dst = To::A});
  EXPECT_EQ(dsp.regs.a, 0x25);
  EXPECT_TRUE(dsp.flagA.z);
}

TEST(Upd96050, TheProductIsReadyForTheNextInstruction) {
  Bench dsp;
  // M is the signed product shifted right by 15 and N its low word doubled: ffff times 3 is -3,
  // giving ffff and fffa.
  uint16 cases[][4] = {
      {0x4000, 0x4000, 0x2000, 0x0000},
      {0x8000, 0x8000, 0x8000, 0x0000},
      {0xffff, 0x0003, 0xffff, 0xfffa},
      {0x7fff, 0x7fff, 0x7ffe, 0x0002},
  };
  for (auto [k, l, m, n] : cases) {
    dsp.regs.a = dsp.regs.b = dsp.regs.k = dsp.regs.l = 0;
    dsp.dataROM[0] = l;
    dsp.run(ld(k, To::KLR));
    dsp.run(Op{.alu = Or, .p = M});
    dsp.run(Op{.alu = Or, .p = N, .b = true, .dst = To::K});
    EXPECT_EQ(dsp.regs.a, m);
    EXPECT_EQ(dsp.regs.b, n);
  }
  dsp.regs.dp = 0x103;
  dsp.dataRAM[0x143] = 7;
  // KLM reads K from RAM at DP with bit 6 set, 103 to 143, so the product is 7 * 3 = 21 and N is
  // 42.
  dsp.run(ld(3, To::KLM));
  EXPECT_EQ(dsp.regs.l, 3);
  EXPECT_EQ(dsp.regs.n, 42);
}

TEST(Upd96050, PointersStepWithinTheirRowsAndWidths) {
  // A step of the low digit stays in its row and drops the bits above the low byte, 1f5 to 0f6,
  // while dphm alone keeps them and flips row bits, 7a7 to 757. A move into DP or RP wins over its
  // step.
  struct {
    Op op;
    uint dp, dpAfter, rpAfter;
  } cases[] = {
      {{.dpl = DpInc}, 0x00f, 0x000, 0},
      {{.dpl = DpInc}, 0x1f5, 0x0f6, 0},
      {{.dpl = DpDec, .dphm = 3}, 0x120, 0x01f, 0},
      {{.dpl = DpClr}, 0x1a7, 0x0a0, 0},
      {{.dphm = 15, .rpdec = true}, 0x7a7, 0x757, 0x7ff},
      {{.dst = To::DP, .dpl = DpInc, .dphm = 1, .rpdec = true}, 0, 0x234, 0x7ff},
      {{.dst = To::RP, .dpl = DpInc, .rpdec = true}, 0, 0x001, 0x234},
  };
  for (auto [op, dp, dpAfter, rpAfter] : cases) {
    Bench dsp;
    dsp.regs.trb = 0x1234;
    dsp.regs.dp = dp;
    dsp.run(op);
    EXPECT_EQ(dsp.regs.dp, dpAfter);
    EXPECT_EQ(dsp.regs.rp, rpAfter);
  }

  // The uPD7725 has narrower pointers: 8 bits for DP, 10 for RP and 11 for the counter, which
  // wraps from 7ff to 0.
  Bench small(Revision::uPD7725);
  small.run(ld(0xffff, To::DP));
  small.run(ld(0xffff, To::RP));
  small.run(jp(0x101, 0x1fff));
  EXPECT_EQ(small.regs.dp, 0xff);
  EXPECT_EQ(small.regs.rp, 0x3ff);
  EXPECT_EQ(small.regs.pc, 0x7ff);
  small.run(Op{});
  EXPECT_EQ(small.regs.pc, 0);
}

TEST(Upd96050, EachJumpTestsItsOwnConditionAndStaysInItsHalf) {
  Bench dsp;
  auto &a = dsp.flagA, &b = dsp.flagB;
  auto& sr = dsp.regs.sr;
  // Keys are the codes that jump when the flag is clear; adding 2 gives the code that jumps when
  // it is set.
  std::map<uint, bool*> flags = {
      {0x080, &a.c},   {0x084, &b.c},   {0x088, &a.z},      {0x08c, &b.z},      {0x090, &a.ov0},
      {0x094, &b.ov0}, {0x098, &a.ov1}, {0x09c, &b.ov1},    {0x0a0, &a.s0},     {0x0a4, &b.s0},
      {0x0a8, &a.s1},  {0x0ac, &b.s1},  {0x0b4, &sr.siack}, {0x0b8, &sr.soack}, {0x0bc, &sr.rqm},
  };
  for (uint round = 0; auto [onlySet, _] : flags) {
    uint column = std::array{0, 7, 15}[round++ % 3];
    dsp.regs.dp = 0x50 | column;
    std::map<uint, uint> targets = {
        {0x000, 0}, {0x100, 0x1abc}, {0x101, 0x3abc}, {0x140, 0x1abc}, {0x141, 0x3abc}};
    // Codes b0 and b1 test DP's low digit for 0 and not 0, b2 and b3 for 15 and not 15.
    targets[column == 0 ? 0x0b0 : 0x0b1] = targets[column == 15 ? 0x0b2 : 0x0b3] = 0x3abc;
    for (auto [ifClear, flag] : flags) {
      *flag = ifClear == onlySet;
      targets[ifClear + 2 * *flag] = 0x3abc;
    }
    // All 512 codes run, and one without an entry must fall through to 2101.
    for (uint brch = 0; brch < 512; brch++) {
      dsp.regs.pc = 0x2100;
      dsp.run(jp(brch, 0x1abc));
      EXPECT_EQ(dsp.regs.pc, targets.contains(brch) ? targets[brch] : 0x2101) << brch;
    }
  }
  // The output register keeps sixteen bits, of which the jump uses fourteen: c123 leads to 0123.
  dsp.run(ld(0xc123, To::SOM));
  dsp.run(jp(0x000, 0x1abc));
  EXPECT_EQ(dsp.regs.pc, 0x0123);
  dsp.run(jp(0x080, 0x0456));
  EXPECT_EQ(dsp.regs.pc, 0x0456);
  // The half is that of the next instruction: from the last word of a half, a jump leads into the other.
  dsp.flagA.c = false;
  for (auto [at, lands] : {std::pair{0x1fff, 0x2456}, {0x3fff, 0x0456}}) {
    dsp.regs.pc = at;
    dsp.run(jp(0x080, 0x0456));
    EXPECT_EQ(dsp.regs.pc, lands) << at;
  }
}

TEST(Upd96050, AWordRewrittenInTheProgramRomRunsAsWritten) {
  Bench dsp;
  for (auto [opcode, a] : {std::pair{ld(0x1234, To::A), 0x1234},
                           {ld(0x5678, To::A), 0x5678},
                           {Op{.alu = Inc}, 0x5679},
                           {jp(0x100, 0x0040), 0x5679}}) {
    dsp.regs.pc = 0;
    dsp.run(opcode);
    EXPECT_EQ(dsp.regs.a, a);
  }
  EXPECT_EQ(dsp.regs.pc, 0x0040);
}

TEST(Upd96050, TheStackIsARingOfSixteen) {
  Bench dsp;
  // The 17th call overwrites the oldest return address, 0001, with 0101. The 17th return therefore
  // meets 0101 again.
  for (uint depth = 1; depth <= 17; depth++) dsp.run(jp(depth % 2 ? 0x141 : 0x140, depth * 16));
  for (uint depth = 16; depth > 0; depth--) {
    dsp.run(Op{.alu = Inc, .ret = true});
    EXPECT_EQ(dsp.regs.pc, depth % 2 * 0x2000 + depth * 16 + 1);
  }
  dsp.run(Op{.alu = Inc, .ret = true});
  EXPECT_EQ(dsp.regs.pc, 0x101);
  EXPECT_EQ(dsp.regs.a, 17);
}

TEST(Upd96050, TheHostMovesWordsOrBytesOnRequest) {
  Bench dsp;
  dsp.run(ld(0x1234, To::DR));
  dsp.writeSR(0);
  EXPECT_EQ(dsp.readSR(), 0x80);
  // A word goes to the host low byte first. The 10 in the status marks the half-done transfer, and
  // the second byte clears it together with the request.
  EXPECT_EQ(dsp.readDR(), 0x34);
  dsp.run(ld(0, To::SR));
  EXPECT_EQ(dsp.readSR(), 0x90);
  EXPECT_EQ(dsp.readDR(), 0x12);
  dsp.fetch(From::DRNF);
  EXPECT_EQ(dsp.readSR(), 0x00);

  dsp.run(Op{.src = From::DR});
  dsp.writeDR(0xcd);
  EXPECT_EQ(dsp.readSR(), 0x90);
  dsp.writeDR(0xab);
  EXPECT_EQ(dsp.readSR(), 0x00);
  EXPECT_EQ(dsp.fetch(From::DR), 0xabcd);

  // Byte mode hides half a transfer, and leaving it forgets that.
  dsp.readDR();
  dsp.run(ld(0x0400, To::SR));
  EXPECT_EQ(dsp.readSR(), 0x84);
  dsp.writeDR(0x77);
  EXPECT_EQ(dsp.readSR(), 0x04);
  EXPECT_EQ(dsp.fetch(From::DR), 0xab77);
  EXPECT_EQ(dsp.readDR(), 0x77);
  for (uint index = 0; index < 16; index++) {
    dsp.run(ld(1 << index, To::SR));
    // Bits 15 and 12, the request and the half-transfer mark, are among those a program cannot
    // write.
    EXPECT_EQ(dsp.fetch(From::SR), 1 << index & 0x6f83);
  }
}

TEST(Upd96050, RandomProgramsContinueIdenticallyFromRandomStates) {
  std::mt19937 noise(1);
  auto run = [](Bench& dsp) {
    for (uint step = 0; step < 5000; step++) dsp.exec();
    return stateOf(dsp);
  };
  for (uint round = 0; round < 40; round++) {
    Bench first(Revision(round % 2));
    std::ranges::generate(first.programROM, std::ref(noise));
    std::ranges::generate(first.dataROM, std::ref(noise));
    // The ROMs are not part of a state, so the copy is taken after they are filled.
    Bench second = first;
    restoreNoise(first, noise);
    // Second continues from the state that first reached after 5000 steps. Anything that affects
    // execution but is missing from the state could make the two ends differ.
    restore(second, run(first));
    EXPECT_EQ(run(first), run(second));
  }
}

TEST(Upd96050, TheStateHasItsFixedLayoutAndPowerKeepsTheRam) {
  Bench dsp;
  // The parts are RAM, stack, three 16-byte pointer slots, sp, eleven words, 13 status bytes and
  // 12 flag bytes.
  Bytes expected(4096 + 32 + 48 + 1 + 22 + 13 + 12);
  dsp.dataRAM[2047] = expected[4094] = 9;
  // Copied while only the RAM word is set, so power must clear the rest and keep that word.
  Bytes powered = expected;
  auto& r = dsp.regs;
  r.pc = expected[4128] = 1;
  r.rp = expected[4144] = 2;
  r.dp = expected[4160] = 3;
  r.sp = expected[4176] = 4;
  // The low byte of the offset serves as the value, 51 for si at 4177, so swapped words would
  // show.
  for (uint at = 4177;
       uint16 * word : {&r.si, &r.so, &r.k, &r.l, &r.m, &r.n, &r.a, &r.b, &r.tr, &r.trb, &r.dr}) {
    *word = expected[at] = uint8(at);
    at += 2;
  }
  r.sr.drs = r.sr.rqm = dsp.flagA.ov1 = dsp.flagB.s0 = true;
  expected[4206] = expected[4209] = expected[4213] = expected[4222] = 1;
  EXPECT_EQ(stateOf(dsp), expected);
  dsp.power();
  EXPECT_EQ(stateOf(dsp), powered);
}

}  // namespace
}  // namespace Tests
