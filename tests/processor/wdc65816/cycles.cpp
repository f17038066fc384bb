/*
 * Runs single 65816 instructions on a bench and compares the bus activity they cause with a
 * written log. In that log p is a fetch from the program, i an idle cycle, a six-digit address a
 * data read, an address with = a write, and | the point where interrupts are polled. Tables of
 * cases go through check(), which puts the opcode fetch in front of the expected text, while a
 * sweep over the opcodes compares lengths and cycle counts with digit tables. The interrupt tests
 * change the processor from a hook that runs at the poll.
 */
#include <algorithm>

#include "tests/processor/wdc65816/bench.hpp"
#include "tests/support/state.hpp"

namespace Tests {
namespace {

// One instruction, the state it starts from and the log it must leave. Cases name just the
// registers that matter to them. The others keep their defaults, which the logs show: a program at
// $12:8000, a stack pointer of $01f0 and data in bank $7e.
struct Case {
  const char* name;
  State before;
  Bytes program;
  const char* cycles;  // after the opcode fetch
  // Zero selects the default, so a case can't expect to go on at $00:0000. The default is a plain
  // sum that doesn't wrap, which is why an instruction lying across the end of its bank names its
  // address: $12:fffd plus four bytes would be $13:0001, but the program goes on at $12:0001.
  uint32 next = 0;     // where the program goes on, if not just after the instruction
};

// Every byte of bank 0 holds its address's low byte, so the pointer at $xx10 is $1110, or $12:1110. Each
// case runs the same whether its owner takes reads one at a time or in runs.
void check(const std::vector<Case>& cases) {
  for (auto& test : cases) {
    for (bool runs : {false, true}) {
      SCOPED_TRACE(std::string(test.name) + (runs ? ", in runs" : ""));
      // The instruction changes registers and memory, so the second run needs a bench of its own.
      Bench cpu(test.before, test.program);
      cpu.runs = runs;
      // The 16-bit counter passes from $ffff to 0 and stops at $0400, which covers the vectors,
      // pointers and stacks that the cases read. The program is already in place by now, so one
      // put at these addresses would be overwritten.
      for (uint16 address = 0xff00; address != 0x0400; address++) cpu.memory[address] = address;
      cpu.instruction();
      EXPECT_EQ(cpu.log(), std::string("p ") + test.cycles);
      EXPECT_EQ(cpu.r.pc, test.next ? test.next : test.before.pc + test.program.size());
      // Some instructions push or pull outside page one in emulation mode, yet the pointer has to
      // be back in that page when they end.
      EXPECT_TRUE(!cpu.r.e || byte(cpu.r.s, 1) == 0x01);
    }
  }
}

// clang-format off
TEST(Wdc65816Cycles, Reads) {
  // Extra idle cycles come from a direct page whose low byte isn't zero, from 16-bit index
  // registers in the a,y and (d),y forms, and from an 8-bit index that crosses a page, as $fff0
  // plus $20 does. Data at the end of a bank runs into the next one, $7e:ffff to $7f:0000, but
  // direct page and stack addresses stay in bank 0, so $00:ffff is followed by $00:0000.
  // Instruction bytes wrap inside the program's bank.
  check({
    {"# 8",          {.p = M8},                  {0xa9, 0},                "| p"},
    {"# 16",         {},                         {0xa9, 0, 0},             "p | p"},
    {"a",            {},                         {0xad, 0xff, 0xff},       "p p 7effff | 7f0000"},
    {"a, last bank", {.b = 0xff},                {0xad, 0xff, 0xff},       "p p ffffff | 000000"},
    {"a,x",          {.e = true, .x = 0x20},     {0xbd, 0x00, 0x12},       "p p | 7e1220"},
    {"a,x crossing", {.e = true, .x = 0x20},     {0xbd, 0xf0, 0xff},       "p p i | 7f0010"},
    {"a,y wide",     {.p = M8, .y = 1},          {0xb9, 0x00, 0x12},       "p p i | 7e1201"},
    {"al",           {},                         {0xaf, 0xff, 0xff, 0x34}, "p p p 34ffff | 350000"},
    {"al, wrapping", {.pc = 0x12fffd},           {0xaf, 0xff, 0xff, 0x34}, "p p p 34ffff | 350000", 0x120001},
    {"a, wrapping",  {.pc = 0x12fffe},           {0xad, 0xff, 0xff},       "p p 7effff | 7f0000",   0x120001},
    {"al,x",         {.p = M8, .x = 1},          {0xbf, 0xff, 0xff, 0xff}, "p p p | 000000"},
    {"d",            {.d = 0xff00},              {0xa5, 0xff},             "p 00ffff | 000000"},
    {"d unaligned",  {.d = 0xffff},              {0xa5, 0x01},             "p i 000000 | 000001"},
    {"d,x",          {.x = 0x1001, .d = 0x100},  {0xb5, 0xff},             "p i 001200 | 001201"},
    {"d,y",          {.y = 2, .d = 1},           {0xb6, 0x10},             "p i i 000013 | 000014"},
    {"(d)",          {},                         {0xb2, 0x10},             "p 000010 000011 7e1110 | 7e1111"},
    {"(d,x)",        {.p = M8, .x = 2},          {0xa1, 0x10},             "p i 000012 000013 | 7e1312"},
    {"(d),y",        {.e = true, .y = 0xef},     {0xb1, 0x10},             "p 000010 000011 | 7e11ff"},
    {"(d),y cross",  {.e = true, .y = 0xf0},     {0xb1, 0x10},             "p 000010 000011 i | 7e1200"},
    {"(d),y wide",   {.p = M8, .y = 0xf000},     {0xb1, 0x10},             "p 000010 000011 i | 7f0110"},
    {"[d]",          {.p = M8, .d = 0xff01},     {0xa7, 0xfd},             "p i 00fffe 00ffff 000000 | 00fffe"},
    {"[d],y",        {.p = M8, .y = 0xf000},     {0xb7, 0x10},             "p 000010 000011 000012 | 130110"},
    {"d,s",          {.s = 0xfff0},              {0xa3, 0x0f},             "p i 00ffff | 000000"},
    {"(d,s),y",      {.p = M8, .y = 0xf000},     {0xb3, 0x20},             "p i 000210 000211 i | 7f0110"},
  });
}

TEST(Wdc65816Cycles, WritesAndModifications) {
  // Indexed stores idle even if no page is crossed, as $1200 plus 1 shows. A 16-bit store writes
  // its low byte first, but a modification writes its high byte first. Between reading and
  // writing, a modification idles in native mode and writes the old value back in emulation mode:
  // ASL of $11 writes $11 and then $22.
  check({
    {"sta a",     {.a = 0xbeef},                  {0x8d, 0xff, 0xff}, "p p 7effff=ef | 7f0000=be"},
    {"sta a,x",   {.e = true, .a = 5, .x = 1},    {0x9d, 0x00, 0x12}, "p p i | 7e1201=05"},
    {"sta (d),y", {.e = true, .a = 5, .y = 1},    {0x91, 0x10},       "p 000010 000011 i | 7e1111=05"},
    {"stx d,y",   {.p = M8, .x = 0x1234, .y = 1}, {0x96, 0x10},       "p i 000011=34 | 000012=12"},
    {"sty d",     {.p = X8, .y = 0x56},           {0x84, 0x10},       "p | 000010=56"},
    {"stz d",     {.a = 0xffff},                  {0x64, 0x10},       "p 000010=00 | 000011=00"},
    {"inc d",     {},                             {0xe6, 0x10},       "p 000010 000011 i 000011=11 | 000010=11"},
    {"asl d,x",   {.e = true, .x = 1},            {0x16, 0x10},       "p i 000011 000011=11 | 000011=22"},
    {"dec a,x",   {.e = true, .x = 1},            {0xde, 0x00, 0x12}, "p p i 7e1201 7e1201=00 | 7e1201=ff"},
    {"tsb d",     {.e = true, .a = 0x03},         {0x04, 0x11},       "p 000011 000011=11 | 000011=13"},
    {"trb d",     {.p = M8, .a = 0x03},           {0x14, 0x11},       "p 000011 i | 000011=10"},
  });
}

// JSR and JSL push the address of their own last byte, $8002 for a JSR at $8000, so RTS goes on
// one past what it pulls: $0100 becomes $0101. BRK pushes the address to go on at, and RTI takes
// it as it is. On the stack, JSR wraps from $0100 to $01ff, while PEA and others that the 65816
// added run on to $00ff.
TEST(Wdc65816Cycles, EmulationModeWrapsOnlyWhatThe6502Had) {
  // Direct page indexing wraps inside the page if the direct page starts on a page boundary: $0100
  // plus $ff plus 1 is $0100, but from $0101 the sum is $0201. The pointer of (d,x) is an
  // exception, as its high byte wraps even from $0201, with $02ff followed by $0200. The long
  // pointer of [d] doesn't wrap at all.
  check({
    {"d,x",           {.e = true, .x = 1, .d = 0x100}, {0xb5, 0xff},    "p i | 000100"},
    {"d,x unaligned", {.e = true, .x = 1, .d = 0x101}, {0xb5, 0xff},    "p i i | 000201"},
    {"(d)",           {.e = true, .d = 0x100},         {0xb2, 0xff},    "p 0001ff 000100 | 7e00ff"},
    {"(d,x)",         {.e = true, .x = 1, .d = 0x100}, {0xa1, 0xfe},    "p i 0001ff 000100 | 7e00ff"},
    {"(d,x) unaligned", {.e = true, .x = 1, .d = 0x201}, {0xa1, 0xfd},  "p i i 0002ff 000200 | 7e00ff"},
    {"(d) unaligned", {.e = true, .d = 0x201},         {0xb2, 0xfe},    "p i 0002ff 000300 | 7e00ff"},
    {"[d]",           {.e = true, .d = 0x100},         {0xa7, 0xff},    "p 0001ff 000200 000201 | 0100ff"},
    {"d,s",           {.e = true},                     {0xa3, 0x20},    "p i | 000210"},
    {"pei",           {.e = true, .s = 0x100},         {0xd4, 0xff},    "p 0000ff 000100 000100=00 | 0000ff=ff"},
    {"pea",           {.e = true, .s = 0x100},         {0xf4, 1, 2},    "p p 000100=02 | 0000ff=01"},
    {"per",           {.e = true, .s = 0x100},         {0x62, 0xfd, 0xff}, "p p i 000100=80 | 0000ff=00"},
    {"phd",           {.e = true, .s = 0x100, .d = 7}, {0x0b},          "i 000100=00 | 0000ff=07"},
    {"pld",           {.e = true, .s = 0x1ff},         {0x2b},          "i i 000200 | 000201"},
    {"plb",           {.e = true, .s = 0x1ff},         {0xab},          "i i | 000200"},
    {"pla",           {.e = true, .s = 0x1ff},         {0x68},          "i i | 000100"},
    {"jsr",           {.e = true, .s = 0x100},         {0x20, 1, 2},    "p p i 000100=80 | 0001ff=02", 0x120201},
    {"jsl",           {.e = true, .s = 0x101},         {0x22, 1, 2, 3}, "p p 000101=12 i p 000100=80 | 0000ff=03", 0x030201},
    {"jsr (a,x)",     {.e = true, .x = 1, .s = 0x100}, {0xfc, 0xfe, 0xff}, "p 000100=80 0000ff=02 p i 12ffff | 120000", 0x120000},
    {"rts",           {.e = true, .s = 0x1ff},         {0x60},          "i i 000100 000101 | i", 0x120101},
    {"rtl",           {.e = true, .s = 0x1ff},         {0x6b},          "i i 000200 000201 | 000202", 0x020101},
    {"rti",           {.e = true, .s = 0x1fe},         {0x40},          "i i 0001ff 000100 | 000101", 0x120100},
    {"brk",           {.e = true, .s = 0x101},         {0x00, 0},       "p 000101=80 000100=02 0001ff=30 00fffe | 00ffff", 0xfffe},
    {"cop",           {.e = true},                     {0x02, 0},       "p 0001f0=80 0001ef=02 0001ee=30 00fff4 | 00fff5", 0xf5f4},
  });
}

// In native mode BRK and COP also push the program bank and RTI pulls it, so four bytes pass over
// the stack instead of three.
TEST(Wdc65816Cycles, Flow) {
  // A taken branch costs one idle cycle, and in emulation mode a second if it leaves the page of
  // the instruction after it. From $80fe to $8101 is free of that, because the next instruction is
  // already at $8100. JMP (a) and JML [a] take their pointers from bank 0, but JMP (a,x) from the
  // program's bank: $ffff plus $8001 is $12:8000, where it reads its own first two bytes, $7c and
  // $ff.
  check({
    {"not taken",       {},                           {0xf0, 0x20},       "| p"},
    {"taken",           {.pc = 0x12ffee},             {0xd0, 0x20},       "p | i", 0x120010},
    {"taken, crossing", {.e = true},                  {0xd0, 0xfd},       "p i | i", 0x127fff},
    {"taken, near",     {.e = true, .pc = 0x1280fe},  {0xd0, 0x01},       "p | i", 0x128101},
    {"brl",             {},                           {0x82, 0x00, 0x90}, "p p | i", 0x121003},
    {"jmp",             {.pc = 0x12ffff},             {0x4c, 1, 2},       "p | p", 0x120201},
    {"jml",             {},                           {0x5c, 1, 2, 3},    "p p | p", 0x030201},
    {"jml, wrapping",   {.pc = 0x12fffe},             {0x5c, 1, 2, 3},    "p p | p", 0x030201},
    {"jmp (a)",         {},                           {0x6c, 0xff, 0xff}, "p p 00ffff | 000000", 0x1200ff},
    {"jmp (a,x)",       {.x = 0x8001},                {0x7c, 0xff, 0xff}, "p p i 128000 | 128001", 0x12ff7c},
    {"jml [a]",         {},                           {0xdc, 0xff, 0xff}, "p p 00ffff 000000 | 000001", 0x0100ff},
    {"rti",             {},                           {0x40},             "i i 0001f1 0001f2 0001f3 | 0001f4", 0xf4f3f2},
    {"brk",             {.p = D},                     {0x00, 0},          "p 0001f0=12 0001ef=80 0001ee=02 0001ed=08 00ffe6 | 00ffe7", 0xe7e6},
    {"cop",             {.s = 0},                     {0x02, 0},          "p 000000=12 00ffff=80 00fffe=02 00fffd=00 00ffe4 | 00ffe5", 0xe5e4},
  });
}

TEST(Wdc65816Cycles, StackAndSpecial) {
  // MVN's count is one less than the number of bytes, so an accumulator of 0 moves one byte and
  // the instruction is done. Its first operand is the destination bank, 5, and its second the
  // source bank, 0.
  check({
    {"pha", {.a = 0x1234},              {0x48},       "i 0001f0=12 | 0001ef=34"},
    {"phx", {.p = X8, .x = 0x56},       {0xda},       "i | 0001f0=56"},
    {"phy", {.p = M8, .y = 0x789a},     {0x5a},       "i 0001f0=78 | 0001ef=9a"},
    {"php", {.p = N | C},               {0x08},       "i | 0001f0=81"},
    {"phk", {},                         {0x4b},       "i | 0001f0=12"},
    {"phb", {},                         {0x8b},       "i | 0001f0=7e"},
    {"pla", {},                         {0x68},       "i i 0001f1 | 0001f2"},
    {"rep", {},                         {0xc2, 0},    "p | i"},
    {"xba", {},                         {0xeb},       "i | i"},
    {"wdm", {},                         {0x42, 0},    "| p"},
    {"mvn", {.x = 0x10, .y = 0x20},     {0x54, 5, 0}, "p p 000010 050020=10 i | i"},
  });
}

// The data sheet's figures for 8-bit registers in native mode, with no penalty taken. With all flags clear,
// BPL, BVC, BCC and BNE branch. WAI and STP do not end by themselves.
constexpr const char* BaseCycles[16] = {
  "8684535632246465", "3557546624226475", "6684335642254465", "2557446624224475",
  "7624735632233465", "3557746624324475", "6664335642265465", "2557446624426475",
  "3644333622234445", "3657444625224555", "2624333622244445", "2557444624224445",
  "2634335622204465", "3557646624306475", "2634335622234465", "2557546624428475",
};
// The cycles added by a 16-bit accumulator, as a digit, or by 16-bit index registers: "x" for a wider
// operand, and "p" for an indexed read's penalty on top of a cycle for the accumulator.
constexpr const char* WideCycles[16] = {
  "0101212101002121", "0p1121210p002p21", "0101112101001121", "0p1111210p00pp21",
  "0101012111000121", "0p1101210px00p21", "0101112111000121", "0p1111210px00p21",
  "0101x1x10100x1x1", "0111x1x101001111", "x1x1x1x10100x1x1", "0p11x1x10p00XpX1",
  "x101x1210100x121", "0p1101210px00p21", "x101x1210100x121", "0p1101210px00p21",
};
// "m" and "x" are two bytes or three, by the width; "-" goes elsewhere.
constexpr const char* Lengths[16] = {
  "-2-222221m113334", "2222222213113334", "-2-222221m113334", "2222222213113334",
  "-22232221m11-334", "222232221311-334", "-23222221m1--334", "222222221311-334",
  "223222221m113334", "2222222213113334", "x2x222221m113334", "2222222213113334",
  "x22222221m1-3334", "22222222131--334", "x22222221m113334", "222232221311-334",
};
// clang-format on

uint expectedCycles(uint8 opcode, bool wideM, bool wideX) {
  // The opcode's high digit picks the string and its low digit the character. LDA #, $a9, finds 2
  // here and 1 in the wide table, so it takes 2 cycles, or 3 with a 16-bit accumulator.
  uint base = BaseCycles[opcode >> 4][opcode & 15] - '0';
  switch (char extra = WideCycles[opcode >> 4][opcode & 15]) {
  case 'x': return base + wideX;
  // LDY a,x, $bc, goes from 4 cycles to 6.
  case 'X': return base + 2 * wideX;  // both the operand and the penalty
  // LDA a,x, $bd, takes 4 cycles, 5 with either width at 16 bits and 6 with both.
  case 'p': return base + wideM + wideX;
  // ASL d, $06, has a 2 here and goes from 5 cycles to 7, since the second byte is both read and
  // written.
  default: return base + wideM * (extra - '0');
  }
}

TEST(Wdc65816Cycles, EveryOpcodeHasItsLengthAndCountAndPollsBeforeItsLastCycle) {
  for (uint8 widths : {0x00, 0x10, 0x20, 0x30}) {
    bool wideM = !(widths & M8), wideX = !(widths & X8);
    // An 8-bit counter would go from 255 back to 0 and the loop would never end.
    for (uint opcode = 0; opcode < 256; opcode++) {
      if (opcode == 0xcb || opcode == 0xdb) continue;
      SCOPED_TRACE(Bench::hex("opcode %02x", opcode) + Bench::hex(" p %02x", widths));
      // The operand bytes aren't placed and read as 0. A taken branch therefore lands just after
      // itself, which is why the table can give branches a length.
      Bench cpu({.p = widths}, {uint8(opcode)});
      cpu.instruction();
      // The poll has an entry in the list but isn't a cycle, so one is taken off.
      EXPECT_EQ(cpu.calls.size() - 1, expectedCycles(opcode, wideM, wideX));
      EXPECT_EQ(std::ranges::count(cpu.calls, "|"), 1);
      // With a single poll in the list, this place means that exactly one cycle follows it.
      EXPECT_EQ(cpu.calls.end()[-2], "|");

      char length = Lengths[opcode >> 4][opcode & 15];
      if (length == '-') continue;
      // LDA # is an m, so it ends at $12:8003 with a 16-bit accumulator and at $12:8002 with an
      // 8-bit one.
      EXPECT_EQ(cpu.r.pc - 0x128000, length == 'm' ? 2u + wideM : length == 'x' ? 2u + wideX : length - '0');
    }
  }
}

TEST(Wdc65816Interrupts, APendingOneTurnsAnImpliedIdleIntoARead) {
  Bench cpu({}, {0x58});
  cpu.r.p.i = cpu.pending = true;
  cpu.onPoll = [&] { EXPECT_TRUE(cpu.r.p.i) << "CLI acts after the poll"; };
  cpu.instruction();
  // The second p replaces the idle cycle. The byte it fetches isn't consumed, as the program
  // counter still ends just one byte on.
  EXPECT_EQ(cpu.log(), "p | p");
  EXPECT_EQ(cpu.state(), State{.pc = 0x128001});
}

TEST(Wdc65816Interrupts, TheEntryNeverPollsAndClearsTheBreakBitOnlyInEmulationMode) {
  auto enter = [](const State& state) {
    Bench cpu(state);
    // The assignment's value is also the address where the handler's address goes, low byte first.
    cpu.place(cpu.r.vector = 0xffea, {0x34, 0x56});
    cpu.interrupt();
    EXPECT_EQ(cpu.r.pc, 0x005634u);
    EXPECT_EQ(cpu.r.p & (I | D), I);
    return cpu.log();
  };
  // Emulation mode pushes $28, without the $10 bit that BRK pushes set. In native mode that bit is
  // the index width, so it goes out as it was. Neither log has a |, which shows that the entry
  // doesn't poll.
  EXPECT_EQ(enter({.e = true, .p = D, .s = 0x101}), "p i 000101=80 000100=00 0001ff=28 00ffea 00ffeb");
  EXPECT_EQ(enter({.p = X8}), "p i 0001f0=12 0001ef=80 0001ee=00 0001ed=10 00ffea 00ffeb");
}

// Together, the two halves are the cycles of a wait that was never left.
TEST(Wdc65816Interrupts, AWaitLeftForASaveGoesOnWaitingOnceRestored) {
  Bench cpu({}, {0xcb});
  // The request made at the poll lets instruction() return after the next idle cycle, in the
  // middle of the wait.
  cpu.onPoll = [&] { cpu.saving = true; };
  cpu.instruction();
  EXPECT_EQ(cpu.log(), "p | i");

  Bench restored;
  restore(restored, stateOf(cpu));
  // If the wait weren't part of the saved state, the restored processor would run the next
  // instruction instead.
  ASSERT_TRUE(restored.r.wai);

  int polls = 0;
  // The flag stays set for counts 1 and 2, so the third poll ends the wait.
  restored.onPoll = [&] { restored.r.wai = ++polls < 3; };
  // WAI's opcode was fetched before the save, so the wait is entered directly and the log has no
  // p.
  restored.instructionWait();
  // After the third round, one more idle cycle ends the instruction.
  EXPECT_EQ(restored.log(), "| i | i | i i");
  EXPECT_EQ(restored.r.pc, 0x128001u);
}

TEST(Wdc65816Interrupts, AStopIsLeftOnlyForASave) {
  Bench cpu({}, {0xdb});
  int polls = 0;
  // The first poll finds nothing to do and the second asks for the save, which gives two rounds in
  // the log.
  cpu.onPoll = [&] { cpu.saving = ++polls == 2; };
  cpu.instruction();
  EXPECT_EQ(cpu.log(), "p | i | i");
  EXPECT_TRUE(cpu.r.stp);
}

}  // namespace
}  // namespace Tests
