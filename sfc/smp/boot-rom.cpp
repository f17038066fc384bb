#include "sfc/smp/boot-rom.hpp"

namespace SuperFamicom {
using namespace kesl;

namespace {

constexpr uint16 Origin = 0xffc0;

// The direct page.
constexpr uint8 Address = 0x00, AddressHigh = 0x01, StackTop = 0xef;
constexpr uint8 Port0 = 0xf4, Port1 = 0xf5, Port2 = 0xf6;

enum Label { Reset, Clear, Greet, AwaitAnswer, Command, AwaitBlock, Poll, Mismatch, LabelCount };

// Just enough of an SPC700 assembler, run by the compiler. Mnemonics are those of the trace text, and an
// operand is a direct-page address unless the name says otherwise.
struct Assembler {
  constexpr void emit(auto... bytes) { ((image[size++] = uint8(bytes)), ...); }
  constexpr void label(Label name) { labels[name] = Origin + size; }
  constexpr void vector(Label target) { emit(byte(labels[target], 0), byte(labels[target], 1)); }

  constexpr void ldaImmediate(uint8 data) { emit(0xe8, data); }
  constexpr void ldxImmediate(uint8 data) { emit(0xcd, data); }
  constexpr void lda(uint8 source) { emit(0xe4, source); }
  constexpr void ldy(uint8 source) { emit(0xeb, source); }
  constexpr void ldw(uint8 source) { emit(0xba, source); }
  constexpr void sta(uint8 target) { emit(0xc4, target); }
  constexpr void sty(uint8 target) { emit(0xcb, target); }
  constexpr void stw(uint8 target) { emit(0xda, target); }
  constexpr void staAtX() { emit(0xc6); }
  constexpr void staIndirectY(uint8 pointer) { emit(0xd7, pointer); }
  constexpr void strImmediate(uint8 target, uint8 data) { emit(0x8f, data, target); }
  constexpr void cmpImmediate(uint8 target, uint8 data) { emit(0x78, data, target); }
  constexpr void cpy(uint8 source) { emit(0x7e, source); }
  constexpr void inc(uint8 target) { emit(0xab, target); }
  constexpr void iny() { emit(0xfc); }
  constexpr void dex() { emit(0x1d); }
  constexpr void tax() { emit(0x5d); }
  constexpr void txs() { emit(0xbd); }
  constexpr void tya() { emit(0xdd); }
  constexpr void nop() { emit(0x00); }
  constexpr void bne(Label target) { branch(0xd0, target); }
  constexpr void bpl(Label target) { branch(0x10, target); }
  constexpr void bra(Label target) { branch(0x2f, target); }
  constexpr void jmpIndirectX(uint16 pointer) { emit(0x1f, byte(pointer, 0), byte(pointer, 1)); }

  std::array<uint8, 64> image{};
  std::array<uint16, LabelCount> labels{};
  uint size = 0;

private:
  constexpr void branch(uint8 opcode, Label target) { emit(opcode, labels[target] - (Origin + size + 2)); }
};

struct BootProgram : Assembler {
  // The first pass finds the labels that the second refers to.
  constexpr BootProgram() {
    assemble();
    size = 0;
    assemble();
  }

private:
  // clang-format off
  constexpr void assemble() {
    label(Reset);        ldxImmediate(StackTop);
                         txs();
                         ldaImmediate(0);
    label(Clear);        staAtX();                   // EF down to 01
                         dex();
                         bne(Clear);

    // Say that we are listening, and wait to be answered.
    label(Greet);        strImmediate(Port0, 0xaa);
                         strImmediate(Port1, 0xbb);
    label(AwaitAnswer);  cmpImmediate(Port0, 0xcc);
                         bne(AwaitAnswer);
                         nop();                      // grace for a sender that sets the other ports last
                         nop();

    // A command: an address in ports 2 and 3, and in port 1 whether a block follows.
    label(Command);      ldw(Port2);
                         stw(Address);
                         ldw(Port0);                 // both before the echo, which frees the sender
                         sta(Port0);
                         tya();
                         tax();
                         bne(AwaitBlock);
                         jmpIndirectX(Address);      // with A = X = Y = 0

    // A block: port 0 counts the bytes from 0, and Y is the count that we expect. A byte takes 25 cycles.
    label(AwaitBlock);   ldy(Port0);
                         bne(AwaitBlock);
    label(Poll);         cpy(Port0);
                         bne(Mismatch);
                         lda(Port1);
                         sty(Port0);                 // echo first: the sender works while we store
                         staIndirectY(Address);
                         iny();
                         bne(Poll);
                         inc(AddressHigh);
                         bra(Poll);
    label(Mismatch);     bpl(Poll);                  // behind: the sender has not moved on yet
                         bra(Command);               // ahead: the block is over

                         vector(Reset);
  }
  // clang-format on
};

constexpr BootProgram program;
static_assert(program.size == program.image.size(), "the reset vector lies at FFFE");
static_assert(program.labels[Greet] == 0xffc9, "games jump here to upload again without the clearing");

}  // namespace

constinit const std::array<uint8, 64> bootROM = program.image;

}  // namespace SuperFamicom
