/*
 * Builds the random machine code that the fuzzed machines run. Instructions are appended to a
 * little-endian byte buffer, and the console and Game Boy loops take their addresses from a
 * weighted list of ranges drawn once per program. The console's start-up code may upload a sound
 * program, then copies the loop to work RAM and jumps there. All chance comes from the caller's
 * dice, so a change in the order of draws changes what a case number yields.
 */
#include "tests/fuzz/programs.hpp"

#include <algorithm>
#include <span>

namespace Tests::Fuzz {

namespace {

struct Code {
  // The lowest byte goes first, so 0x0200 in two bytes is 00 02. Negative branch distances work
  // too, because only their low bytes are kept.
  void put(uint value, uint size = 1) {
    for (uint index = 0; index < size; index++) bytes.push_back(byte(value, index));
  }

  void op(uint8 opcode, uint operand = 0, uint size = 0) {
    put(opcode);
    put(operand, size);
  }

  // Nothing is resized: the bank must already reach to offset plus the length of the code.
  void copyTo(Bytes& bank, uint offset) const { std::ranges::copy(bytes, bank.begin() + offset); }

  Bytes bytes;
};

// At least one group is always chosen, so addressIn has something to draw from. A group that is
// put in several times is drawn that much more often.
std::vector<Range> someOf(Dice& dice, std::span<const Range> groups) {
  std::vector<Range> chosen = {dice.among(groups)};
  for (Range group : groups) {
    if (dice.oneIn(3)) chosen.insert(chosen.end(), dice.magnitude(3), group);
  }
  return chosen;
}

// The group is drawn before the address, so a range of one register, such as 0x2133, gets as many
// accesses as one of several megabytes.
uint addressIn(Dice& dice, const std::vector<Range>& groups) {
  auto [first, last] = dice.among(groups);
  return dice.oneIn(16) ? dice.oneOf({first, last}) : dice.between(first, last);
}

// The S-SMP's registers lie in its direct page, and the S-DSP's behind two of them.
Bytes soundProgram(Dice& dice) {
  enum : uint8 { MovDirectImmediate = 0x8f, MovADirect = 0xe4, Jmp = 0x5f };
  enum : uint8 { TEST = 0xf0, DSPADDR = 0xf2, DSPDATA = 0xf3 };
  if (dice.oneIn(4)) return dice.noise(128);

  Code code;
  // The instruction holds its immediate before its address, hence the address in the high byte:
  // 0xf34c is stored as 8f 4c f3.
  auto write = [&](uint8 address) { code.op(MovDirectImmediate, address << 8 | dice.edgyByte(), 2); };
  while (code.bytes.size() < 128) {
    if (dice.oneIn(8)) write(TEST + dice.below(16));
    if (dice.oneIn(8)) code.op(MovADirect, TEST + dice.below(16), 1);
    // Half of the draws go to the columns 0x0c and 0x0d, where the S-DSP keeps its global
    // registers, such as key-on at 0x4c.
    uint8 low = dice.oneIn(2) ? dice.oneOf({0x0c, 0x0d}) : dice.below(16);
    code.op(MovDirectImmediate, DSPADDR << 8 | dice.below(8) << 4 | low, 2);
    write(DSPDATA);
  }
  // Returns to the address that upload gives the boot ROM. The last turn can overshoot 128 bytes,
  // but with this jump the program stays within 141, so upload can count it in one byte.
  code.op(Jmp, 0x0200, 2);
  return code.bytes;
}

// clang-format off
constexpr Range ConsolePorts[] = {
    {0x2100, 0x213f}, {0x2101, 0x2133}, {0x2133, 0x2133},  // S-PPU, and its changes of field and height
    {0x2140, 0x2143}, {0x2180, 0x2183}, {0x2188, 0x219f},  // S-SMP, work RAM, Satellaview
    {0x4016, 0x4017}, {0x4200, 0x4201}, {0x4200, 0x420a}, {0x420c, 0x421f}, {0x4300, 0x437f},
    {0x2000, 0x2007},                                      // MSU1
    {0x6000, 0xffff}, {0x000000, 0x7dffff}, {0x800000, 0xffffff},
};
// clang-format on

// The bank holds the start-up code, the loop, and noise for the other processors to run and to decompress.
// The loop runs from work RAM, since a chip may take the ROM away, and it is the SA-1's program as well.
struct ConsoleProgram : Code {
  // Groups of the chip's own are added on top of the console's, and about one in four is left out.
  // The chip is held by reference and must outlive the builder.
  ConsoleProgram(Dice& dice, const Chip& chip) : dice(dice), chip(chip), ports(someOf(dice, ConsolePorts)) {
    for (Range group : chip.ports) {
      if (!dice.oneIn(4)) ports.insert(ports.end(), dice.magnitude(4), group);
    }
  }

  Bytes bank() {
    Bytes bank = dice.noise(BankSize);
    if (!dice.oneIn(4))
      std::ranges::replace_if(
          bank, [](uint8 code) { return code == Stp || code == Wai; }, Nop);
    startUp();
    copyTo(bank, 0);
    // Start-up code and loop share one buffer. The loop measures its length from the buffer's
    // start, so it must begin empty.
    bytes.clear();
    loop();
    copyTo(bank, Loop % BankSize);

    bank[Return % BankSize] = Rti;
    // The NMI vectors, 0xffea and 0xfffa, and the native IRQ vector, 0xffee, return at once. The
    // others, among them BRK, lead back to the loop in ROM, so a stray one doesn't end the run.
    for (uint vector = 0xffe0; vector <= 0xfffe; vector += 2) {
      bool interrupt = vector % 16 == 0xa || vector == 0xffee;
      writeLittle(&bank[vector % BankSize], 2, vector == 0xfffc ? Reset : interrupt ? Return : Loop);
    }
    return bank;
  }

private:
  enum : uint8 {
    Clc = 0x18,
    Rti = 0x40,
    Jml = 0x5c,
    AdcImmediate = 0x69,
    Sei = 0x78,
    Brl = 0x82,
    Dey = 0x88,
    StaLong = 0x8f,
    LdyImmediate = 0xa0,
    LdaImmediate = 0xa9,
    LdaLong = 0xaf,
    Wai = 0xcb,
    CmpLong = 0xcf,
    Bne = 0xd0,
    Stp = 0xdb,
    Sep = 0xe2,
    Nop = 0xea,
    Xce = 0xfb
  };
  enum : uint { WMADDL = 0x2181, APUIO0 = 0x2140, INIDISP = 0x2100, MDMAEN = 0x420b, DMAP0 = 0x4300 };
  // The start-up code has 0x1000 bytes before Loop, and the loop ends by 0xb000. Jumps into the
  // noise reach 0xefff at most, short of Return.
  static constexpr uint Reset = 0x8000, Loop = 0x9000, LoopSize = 0x2000, Noise = 0xc000, Return = 0xff00;

  // Takes six bytes of code for each byte written, and needs an 8-bit accumulator. Long addresses
  // make it independent of the data bank.
  void write(uint address, uint value, uint size = 1) {
    for (uint index = 0; index < size; index++) {
      op(LdaImmediate, byte(value, index), 1);
      op(StaLong, address + index, 3);
    }
  }

  void await(uint address, uint8 value) {
    op(LdaImmediate, value, 1);
    op(CmpLong, address, 3);
    // Six bytes back from the end of the branch is the start of the comparison, so the value is
    // loaded only once.
    op(Bne, -6, 1);
  }

  // The channel's registers must be filled before the last write, which starts the transfer. The
  // port is the low byte of an address in 0x21xx.
  void dma(uint channel, uint8 mode, uint8 port, uint source, uint count) {
    write(DMAP0 + channel * 16, port << 8 | mode, 2);
    write(DMAP0 + channel * 16 + 2, source, 3);
    write(DMAP0 + channel * 16 + 5, count, 2);
    write(MDMAEN, 1 << channel);
  }

  void upload(const Bytes& program) {
    await(APUIO0, 0xaa);
    // The boot ROM takes 01 as "data follows" and 0x0200 as the destination. Each byte is then
    // acknowledged by an echo of its index.
    write(APUIO0 + 1, 0x0200'01, 3);
    write(APUIO0, 0xcc);
    await(APUIO0, 0xcc);
    for (uint index = 0; index < program.size(); index++) {
      write(APUIO0 + 1, program[index]);
      write(APUIO0, index);
      await(APUIO0, index);
    }
    write(APUIO0 + 1, 0x0200'00, 3);
    // The final count must skip a number, or it would pass for the next byte: after index 127
    // comes 129. The zero written before it means "run".
    write(APUIO0, program.size() + 1);
  }

  void startUp() {
    for (uint8 opcode : {Sei, Clc, Xce}) op(opcode);
    if (dice.oneIn(3)) upload(soundProgram(dice));
    // Work RAM's port takes an offset from 0x7e0000, so 0x010000 is the 0x7f0000 that is jumped to
    // below.
    write(WMADDL, 0x010000, 3);
    dma(0, 0x00, 0x80, Loop, LoopSize);
    write(INIDISP, 0x0f);
    op(Jml, 0x7f0000, 3);
  }

  void loop() {
    // Makes the accumulator and index registers 8 bits wide and masks IRQs, however the loop was
    // entered. With a wide accumulator, each immediate load would swallow the next opcode.
    op(Sep, 0x34, 1);
    uint restarts = 16 << dice.below(8), transfers = 16 << dice.below(8), pauses = 4 << dice.below(8);
    startChip();
    // The spare 0x100 bytes must hold the last turn and the closing jumps. Without startChip these
    // take up to 66 bytes, which leaves room for 31 start writes.
    while (bytes.size() < LoopSize - 0x100) {
      if (dice.oneIn(restarts)) startChip();
      if (dice.oneIn(transfers)) transfer();
      if (dice.oneIn(pauses)) pause();
      access();
    }
    if (dice.oneIn(4)) op(Jml, Noise + dice.below(0x3000), 3);
    // The distance counts from the end of this three-byte instruction. It is relative, so the loop
    // runs equally well in ROM and in work RAM.
    op(Brl, -(bytes.size() + 3), 2);
  }

  void startChip() {
    for (auto [address, data] : chip.start) write(address, dice.oneIn(16) ? dice.edgyByte() : data);
  }

  void transfer() {
    uint channel = dice.below(8), mode = dice.edgyByte(),
         port = dice.oneIn(2) ? dice.below(0x44) : dice.edgyByte();
    uint source = addressIn(dice, ports);
    // A count of zero moves 65536 bytes, the longest transfer there is.
    dma(channel, mode, port, source, dice.oneIn(64) ? 0 : dice.magnitude(10));
  }

  void pause() {
    op(LdyImmediate, dice.magnitude(8), 1);
    op(Dey);
    // Goes back to the DEY. A starting value of zero wraps round and gives 256 turns.
    op(Bne, -3, 1);
  }

  // What is written by way of the accumulator differs from one turn of the loop to the next.
  void access() {
    uint address = addressIn(dice, ports);
    if (dice.oneIn(4)) return op(LdaLong, address, 3);
    uint8 source = dice.oneIn(4) ? AdcImmediate : LdaImmediate;
    op(source, dice.edgyByte(), 1);
    op(StaLong, address, 3);
  }

  Dice& dice;
  const Chip& chip;
  std::vector<Range> ports;
};

// clang-format off
constexpr Range GameBoyPorts[] = {
    {0x0000, 0x7fff}, {0x0000, 0x1fff}, {0xa000, 0xbfff}, {0xa000, 0xa001},  // the cartridge
    {0x8000, 0x9fff}, {0xfe00, 0xfeff}, {0xff40, 0xff4b}, {0xff41, 0xff43},  // the picture
    {0xff00, 0xff00}, {0xff01, 0xff0f}, {0xff10, 0xff25}, {0xff10, 0xff3f}, {0xff4c, 0xff7f}, {0xffff, 0xffff},
};
// clang-format on

namespace LR35902 {
enum : uint8 {
  Stop = 0x10,
  LdAImmediate = 0x3e,
  Halt = 0x76,
  Jp = 0xc3,
  AdcImmediate = 0xce,
  Store = 0xea,
  Load = 0xfa,
  Ei = 0xfb
};
}  // namespace LR35902

}  // namespace

// A builder serves for one bank only, since the loop's code stays in its buffer afterwards.
Bytes consoleProgram(Dice& dice, const Chip& chip) { return ConsoleProgram(dice, chip).bank(); }

// Noise soon jumps out of the ROM for good. This keeps to the low registers, and points them at the bridge
// and the memories.
Bytes armProgram(Dice& dice, uint size) {
  constexpr uint32 MovTopDigit = 0xe3a00200, HighRegistersAndBranches = 0x08088000;
  Code code;
  for (uint wildness = 4 << dice.below(12); code.bytes.size() < size;) {
    uint32 word = dice.below(uint64(1) << 32);
    // Clearing bit 27 leaves out branches, block transfers and software interrupts. Clearing bits
    // 19 and 15 keeps the two main register fields within r0 to r7, away from the program counter.
    if (!dice.oneIn(wildness)) word &= ~HighRegistersAndBranches;
    // The immediate is rotated right by four, which makes it the top digit: 0x3004 from the word
    // gives 0xe3a03204, which sets r3 to 0x40000000.
    code.put(dice.oneIn(4) ? MovTopDigit | (word & 0x700e) : word, 4);
  }
  return code.bytes;
}

Bytes gameBoyProgram(Dice& dice) {
  using namespace LR35902;
  constexpr uint Entry = 0x100, Loop = 0x150, Noise = 0x2000;
  constexpr uint8 ControllerKeys[] = {0x0a, 0x40, 0x55, 0xaa};
  constexpr uint RAMEnable = 0x0000, JOYP = 0xff00, NR52 = 0xff26, LCDC = 0xff40;

  Code code;
  auto write = [&](uint address, uint8 data) {
    code.op(LdAImmediate, data, 1);
    code.op(Store, address, 2);
  };
  auto sendPacket = [&] {
    for (uint8 lines : {0x00, 0x30}) write(JOYP, lines);
    for (uint index = 0; index <= 128; index++) {
      // Pulling one line low sends a one and the other a zero, with both released in between. The
      // 129th bit is the stop bit and always zero.
      for (uint8 lines : {index < 128 && dice.oneIn(2) ? 0x10 : 0x20, 0x30}) write(JOYP, lines);
    }
  };

  auto ports = someOf(dice, GameBoyPorts);
  // The cartridge's four groups are added whatever was chosen, so its bank controller is always
  // exercised.
  ports.insert(ports.end(), GameBoyPorts, GameBoyPorts + 4);
  for (auto [address, data] : {Write{RAMEnable, 0x0a}, {NR52, 0x80}, {LCDC, 0xf7}}) write(address, data);
  if (dice.oneIn(4)) sendPacket();
  // A last turn takes up to 11 bytes and the jump three, so 0x20 spare bytes keep the code clear
  // of Noise.
  while (code.bytes.size() < Noise - Loop - 0x20) {
    // Random writes below 0x2000 keep switching the cartridge's RAM off, so it is switched on
    // again now and then.
    if (dice.oneIn(64)) write(RAMEnable, 0x0a);
    if (dice.oneIn(4096)) code.op(dice.oneOf({Ei, Halt, Stop}));
    uint address = addressIn(dice, ports);
    uint8 source = dice.oneIn(4) ? AdcImmediate : LdAImmediate;
    uint8 data = dice.oneIn(4) ? dice.below(16) : dice.edgyByte();
    code.op(source, dice.oneIn(8) ? dice.among(ControllerKeys) : data, 1);
    code.op(dice.oneIn(4) ? Load : Store, address, 2);
  }
  code.op(Jp, dice.oneIn(4) ? Noise : Loop, 2);

  Bytes bank = dice.noise(GameBoyBankSize);
  code.copyTo(bank, Loop);
  // Stored as c3 50 01, a jump from the entry point over the header's area to the code.
  writeLittle(&bank[Entry], 3, Loop << 8 | Jp);
  return bank;
}

// NOPs, and then the write by which a boot ROM takes itself off the bus.
Bytes gameBoyBootROM() {
  // The store takes the last three of the 0x100 bytes, so execution runs on into the cartridge's
  // entry point at 0x100 just as the boot ROM disappears.
  Code code{Bytes(0x100 - 3)};
  code.op(LR35902::Store, 0xff50, 2);
  return code.bytes;
}

}  // namespace Tests::Fuzz
