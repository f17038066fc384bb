/*
 * Turns a program's image into a cartridge for one chip, picked by name. `scrambleChip` hands the
 * image and a seeded generator to a `Scrambler`, whose function for that chip first calls `board`
 * to write header bytes and a table of actions into the image, and then appends firmware or data.
 * Each draw comes from the one generator in turn, so one draw more or less changes what follows
 * it.
 */
#include "tests/workloads/chip-scrambles.hpp"

#include <algorithm>
#include <array>
#include <random>

#include "kesl/primitives.hpp"

namespace Tests {

using namespace kesl;

namespace {

// One kind of action of script.s, on any of `span` addresses.
struct Access {
  uint weight;
  uint address;
  uint span;
  bool write = false;
  // The data is `fixedBits` with noise in these bits, so 0 here makes it constant.
  uint8 randomBits = 0xff;
  uint8 fixedBits = 0;
};

constexpr bool Write = true;
constexpr int Pause = -1;
constexpr uint BankSize = 0x8000;

struct Scrambler {
  uint below(uint limit) { return generator() % limit; }
  uint32 pick(std::initializer_list<uint32> choices) { return choices.begin()[below(choices.size())]; }

  // `fixed`, with noise in the bits of `free`.
  uint32 vary(uint32 fixed, uint32 free) { return fixed | (generator() & free); }

  void append(uint size, std::initializer_list<uint32> words) {
    for (uint32 word : words) {
      for (uint index = 0; index < size; index++) image.push_back(byte(word, index));
    }
  }

  void appendNoise(uint size) {
    while (size--) image.push_back(generator());
  }

  // An action is three bytes of address, one of data and two of kind: a write of 3 to 0x4841 is 41
  // 48 00 03 01 00, and a pause ends in ff ff. An address over 24 bits would spill into the data.
  void setAction(uint index, uint address, uint8 data, int kind) {
    constexpr uint List = 0x100, ActionSize = 6;
    writeLittle(&image[List + index * ActionSize], ActionSize,
                uint64(kind) << 32 | uint32(data) << 24 | address);
  }

  void board(uint8 mapMode, uint8 chipset, uint8 romSizeCode, std::initializer_list<Access> accesses) {
    // The table ends at 0x100 + 4096 * 6 = 0x6100, below the header. The image must already reach
    // past both.
    constexpr uint Header = 0x7fd5, Actions = 4096;
    std::ranges::copy(std::array<uint8, 4>{mapMode, chipset, romSizeCode, 3}, &image[Header]);

    std::vector<Access> weighted;
    // For the dsp, weights of 2, 2 and 3 make seven entries, so a write comes up in two draws of
    // seven.
    for (auto& access : accesses) weighted.insert(weighted.end(), access.weight, access);
    uint longestPause = pick({4, 64, 512, 2048});
    for (uint index = 0; index < Actions; index++) {
      auto& access = weighted[below(weighted.size())];
      uint address = access.address + below(access.span);
      setAction(index, address, vary(access.fixedBits, access.randomBits), access.write);
      if (below(8) == 0) setAction(index, below(longestPause), 0, Pause);
    }
  }

  void necFirmware(uint programWords, uint dataWords) {
    // The target is split: its low 11 bits start at bit 2, and its top two are bits 0 and 1. With
    // a `brch` of 0x080, a jump to 0x805 is 0x900015.
    auto jump = [](uint brch, uint to) -> uint32 {
      return 2 << 22 | brch << 13 | bits(to, 0, 10) << 2 | bits(to, 11, 12);
    };
    size_t start = image.size();
    for (uint pc; (pc = (image.size() - start) / 3) < programWords;) {
      switch (below(48)) {
      // The jump itself lies at pc + 1, so it spins in place.
      case 0: append(3, {0x000080, jump(0x0be, pc + 1)}); break;  // asks for a transfer and waits for it
      case 1:  // polls a word of RAM, and may count or store meanwhile
        append(3, {vary(0xc00004, 0xc0), 0x0000f1, pick({0, 0x098000, 0x00002f}), 0x0b0000, jump(0x080, pc)});
        break;
      case 2: append(3, {vary(jump(0x100, 0), jump(0x041, 0x1fff))}); break;  // a long jump or call
      case 3: append(3, {vary(0x400000, 0x3fffff)}); break;
      case 4 ... 9: append(3, {vary(jump(0x080, pc + 1 + below(8)), 0x3e << 13)}); break;
      case 10 ... 17: append(3, {vary(0xc00000, 0x3fffff)}); break;
      default: append(3, {vary(0, 0x3fffff)});
      }
    }
    // A group of five begun at the last word runs four over. The cut keeps the data at a fixed
    // distance from the start.
    image.resize(start + 3 * programWords);
    appendNoise(2 * dataWords);
  }

  void dsp() {
    board(0x20, 0x03, 7, {{2, 0x208000, 1}, {2, 0x208000, 1, Write}, {3, 0x20c000, 1}});
    necFirmware(2048, 1024);
  }

  void st010() {
    board(0x30, 0xf6, pick({7, 10}),
          {{3, 0x600000, 2}, {2, 0x600000, 1, Write}, {1, 0x680000, 0x1000}, {4, 0x680000, 8, Write}});
    necFirmware(16384, 2048);
  }

  // No opcode is unknown, and no jump far, which could lead to one.
  uint16 hg51bInstruction() {
    if (below(200) == 0) return 0xfc00;
    uint operand =
        below(2) ? vary(0x400, 0xff) : pick({0, 1, 2, 3, 8, 0xc, 0x1c, vary(0x50, 15), vary(0x60, 15)});
    uint target = pick({3, 0xc, 0x13, 0x1c, vary(0x60, 15), vary(0x60, 15)});
    switch (below(16)) {
    case 0: return vary(pick({0x0800, 0x0c00, 0x1000, 0x1400}), 0x20ff);
    case 1: return pick({0x4000, 0x7000, 0x3c00, vary(0x2500, 1), vary(0x2600, 1), vary(0x2700, 1)});
    case 2 ... 4: return pick({0xe000, 0xf000}) | target;
    case 5 ... 6: return pick({0x6800, 0x6900, 0x6a00, 0xe800, 0xe900, 0xea00}) | operand;
    case 7 ... 9: return pick({0x5900, 0x5a00, 0x6000, 0x9800, 0xc000, 0xc800, 0xd000, 0xd800}) | operand;
    default:
      return vary(pick({0x4800, 0x5000, 0x8000, 0x8800, 0x9000, 0xa800, 0xb000, 0xb800}) | operand, 0x300);
    }
  }

  // The programs lie in bank 1, and DMA goes to the data RAM.
  void cx4() {
    // Writes to 0x7f46 are 0x60 to 0x67 and those to 0x7f47 are 0, which holds the target of DMA
    // to the data RAM.
    board(0x20, 0xf3, 7,
          {{4, 0x7f5e, 1},
           {4, 0x7f80, 48},
           {2, 0x7f80, 48, Write},
           {2, 0x6000, 0xc00},
           {2, 0x6000, 0x100, Write},
           {1, 0xffd0, 48},
           {2, 0x7f40, 4, Write},
           {1, 0x7f44, 1, Write, 3},
           {1, 0x7f46, 1, Write, 7, 0x60},
           {1, 0x7f47, 1, Write, 0},
           {1, 0x7f4d, 1, Write, 0x1f},
           {2, 0x7f4f, 1, Write}});
    // These come after `board` because they replace its first three actions: 00, 80 and 01 go to
    // 0x7f49 and up before any other access.
    for (uint index = 0; index < 3; index++) setAction(index, 0x7f49 + index, byte(0x018000, index), Write);
    // Pads or cuts the image to one bank, so that the instructions start exactly at 0x8000.
    image.resize(BankSize);
    while (image.size() < 3 * BankSize) append(2, {hg51bInstruction()});
    appendNoise(0xc00);
  }

  // r12 points to the bridge and r11 to the work RAM, and only r0-r7 are results.
  void armInstructions() {
    uint32 condition = below(4) ? 0xe0000000 : vary(0, 0xf0000000);
    switch (below(64)) {
    case 0:  // polls the status, and may count or store meanwhile
      // ARM counts a branch from two instructions ahead, so the offset of -5 in the fourth word
      // leads back three, to the load of the status.
      return append(4, {0xe59c0020, pick({0xe1a00000, 0xe1a00000, 0xe2811001, 0xe58b1000}), 0xe3100008,
                        0x0afffffb, 0xe59c0010});
    case 1 ... 3: return append(4, {vary(0xe58c0000, 0x703c)});
    case 4: return append(4, {vary(0xe59c0000, 0x7030)});
    // Offsets of 0 to 7 lead only forward, two to nine instructions on.
    case 5 ... 9: return append(4, {vary(condition | 0x0a000000, 0x01000007)});
    // Bit 21, the write-back, is never drawn, so r11 keeps its value.
    case 10 ... 19: return append(4, {vary(condition | 0x050b0000, 0x00d07fff)});
    case 20 ... 21: return append(4, {vary(condition | 0x06100000, 0x01c77fe7)});
    case 22 ... 23: return append(4, {vary(condition | 0x080b0000, 0x01d060ff)});
    case 24 ... 26: return append(4, {vary(condition | 0x00000090, 0x00f77707)});
    case 27:
      // FIQ mode has its own r8 to r12, so both pointers are loaded again after a change of mode.
      return append(4, {pick({0xe321f0d1, 0xe321f0d2, 0xe321f0d3, 0xe321f0df}), 0xe3a0c101, 0xe3a0b20e});
    case 28 ... 43: return append(4, {vary(condition | 0x02000000, 0x00ff7fff)});
    case 44 ... 47: return append(4, {vary(condition | 0x01100010, 0x00ef7f6f)});
    case 48 ... 53: return append(4, {vary(condition | 0x01800000, 0x027f7fef)});
    default: return append(4, {vary(condition, 0x00ff7fef)});
    }
  }

  void st018() {
    constexpr uint ROMSize = 0x40000, ProgramSize = 0x20000, DataSize = 0x8000;
    board(0x30, 0xf5, 8,
          {{300, 0x3800, 6}, {200, 0x3802, 1, Write}, {20, 0x3804, 1, Write, 0}, {1, 0x3804, 1, Write}});
    image.resize(ROMSize);
    append(4, {0xe3a0c101, 0xe3a0b20e});
    while (image.size() < ROMSize + ProgramSize) armInstructions();
    // Cuts the last group, which may run past the end.
    image.resize(ROMSize + ProgramSize);
    appendNoise(DataSize);
  }

  // With its clock. The board shows the second half of a bank of 64 KiB where others show the first.
  void spc7110() {
    board(0x3a, 0xf9, 11,
          {{8, 0x500000, 16},
           {8, 0x4800, 0x35},
           {2, 0x480c, 1},
           {2, 0x482f, 1},
           {1, 0x4801, 5, Write, 0x07},
           {1, 0x4806, 1, Write, 0},
           {1, 0x4807, 5, Write, 0x03},
           {2, 0x4811, 8, Write},
           {4, 0x4820, 15, Write},
           {1, 0x4830, 5, Write},
           {2, 0xc00000, 0x400000},
           {1, 0x4840, 1, Write, 1},
           {2, 0x4840, 1, Write, 0, 1},
           {3, 0x4841, 1, Write, 0, 3},
           {1, 0x4841, 1, Write, 0, 0xc},
           {3, 0x4841, 1, Write, 3, 0xc},
           {5, 0x4841, 1, Write},
           {6, 0x4841, 2}});
    // Follows `board`, so that the copy holds the header and the actions too. The image must
    // already have 64 KiB.
    std::copy_n(&image[0], BankSize, &image[BankSize]);
    image.resize(0x100000);
    appendNoise(0x30000);
  }

  // The chip cannot tell the S-CPU's reads of a channel's source from those of DMA.
  void sdd1() {
    // The writes to 0x4302-0x4304 set the source of DMA channel 0 to 0xc10000 or 0xc10001, the two
    // addresses that are read most often. Those to 0x4305 and 0x4306 keep its length below 32.
    board(0x32, 0x45, 9,
          {{40, 0xc10000, 2},
           {4, 0xc00000, 0x400000},
           {2, 0x808000, 0x8000},
           {1, 0x4800, 16},
           {2, 0x4800, 2, Write},
           {1, 0x4804, 4, Write},
           {1, 0x4302, 1, Write, 1},
           {1, 0x4303, 1, Write, 0},
           {1, 0x4304, 1, Write, 0, 0xc1},
           {1, 0x4305, 1, Write, 0x1f},
           {1, 0x4306, 1, Write, 0}});
    image.resize(2 * BankSize);
    appendNoise(0x2f0000);
  }

  Tools::Bytes image;
  std::mt19937 generator;
};

}  // namespace

Tools::Bytes scrambleChip(Tools::Bytes program, const std::string& chip, unsigned seed) {
  const std::pair<std::string, void (Scrambler::*)()> Chips[] = {
      {"dsp", &Scrambler::dsp},     {"st010", &Scrambler::st010},     {"cx4", &Scrambler::cx4},
      {"st018", &Scrambler::st018}, {"spc7110", &Scrambler::spc7110}, {"sdd1", &Scrambler::sdd1},
  };
  for (auto& [name, make] : Chips) {
    if (name != chip) continue;
    Scrambler scrambler{std::move(program), std::mt19937(seed)};
    (scrambler.*make)();
    return scrambler.image;
  }
  // An unknown name gives an empty image, not an error.
  return {};
}

}  // namespace Tests
