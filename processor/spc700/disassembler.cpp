// The SPC700's trace text, in a notation that borrows the mnemonics of the 6502 family where it can.
#include <algorithm>
#include <string_view>

#include "processor/spc700/spc700.hpp"

namespace Processor {

namespace {

// The longest text, such as "..0200 bbs $012:0=$1234", takes 23 characters: 7 for the address and
// its space, 16 for the instruction. A longer notation must still fit below this width, or the
// registers no longer stand clear of it.
constexpr int RegistersColumn = 30;

// Capitals stand for operand fields. An instruction with two addresses names its target first.
// clang-format off
constexpr const char* Notation[256] = {
  "nop",                "jst $ffde",          "set $DP:0",          "bbs $DP:0=$REL3",    // 00
  "ora $DP",            "ora $ABS",           "ora (x)",            "ora ($DP,x)",        // 04
  "ora #$IMM",          "orr $DP2=$DP",       "orc $BIT",           "asl $DP",            // 08
  "asl $ABS",           "php",                "tsb $ABS",           "brk",                // 0c
  "bpl $REL",           "jst $ffdc",          "clr $DP:0",          "bbc $DP:0=$REL3",    // 10
  "ora $DP,x",          "ora $ABS,x",         "ora $ABS,y",         "ora ($DP),y",        // 14
  "orr $DP2=#$IMM",     "orr (x)=(y)",        "dew $DP",            "asl $DP,x",          // 18
  "asl",                "dex",                "cpx $ABS",           "jmp ($ABS,x)",       // 1c
  "clp",                "jst $ffda",          "set $DP:1",          "bbs $DP:1=$REL3",    // 20
  "and $DP",            "and $ABS",           "and (x)",            "and ($DP,x)",        // 24
  "and #$IMM",          "and $DP2=$DP",       "orc !$BIT",          "rol $DP",            // 28
  "rol $ABS",           "pha",                "bne $DP=$REL3",      "bra $REL",           // 2c
  "bmi $REL",           "jst $ffd8",          "clr $DP:1",          "bbc $DP:1=$REL3",    // 30
  "and $DP,x",          "and $ABS,x",         "and $ABS,y",         "and ($DP),y",        // 34
  "and $DP2=#$IMM",     "and (x)=(y)",        "inw $DP",            "rol $DP,x",          // 38
  "rol",                "inx",                "cpx $DP",            "jsr $ABS",           // 3c
  "sep",                "jst $ffd6",          "set $DP:2",          "bbs $DP:2=$REL3",    // 40
  "eor $DP",            "eor $ABS",           "eor (x)",            "eor ($DP,x)",        // 44
  "eor #$IMM",          "eor $DP2=$DP",       "and $BIT",           "lsr $DP",            // 48
  "lsr $ABS",           "phx",                "trb $ABS",           "jsp $ffIMM",         // 4c
  "bvc $REL",           "jst $ffd4",          "clr $DP:2",          "bbc $DP:2=$REL3",    // 50
  "eor $DP,x",          "eor $ABS,x",         "eor $ABS,y",         "eor ($DP),y",        // 54
  "eor $DP2=#$IMM",     "eor (x)=(y)",        "cpw $DP",            "lsr $DP,x",          // 58
  "lsr",                "tax",                "cpy $ABS",           "jmp $ABS",           // 5c
  "clc",                "jst $ffd2",          "set $DP:3",          "bbs $DP:3=$REL3",    // 60
  "cmp $DP",            "cmp $ABS",           "cmp (x)",            "cmp ($DP,x)",        // 64
  "cmp #$IMM",          "cmp $DP2=$DP",       "and !$BIT",          "ror $DP",            // 68
  "ror $ABS",           "phy",                "bne --$DP=$REL3",    "rts",                // 6c
  "bvs $REL",           "jst $ffd0",          "clr $DP:3",          "bbc $DP:3=$REL3",    // 70
  "cmp $DP,x",          "cmp $ABS,x",         "cmp $ABS,y",         "cmp ($DP),y",        // 74
  "cmp $DP2=#$IMM",     "cmp (x)=(y)",        "adw $DP",            "ror $DP,x",          // 78
  "ror",                "txa",                "cpy $DP",            "rti",                // 7c
  "sec",                "jst $ffce",          "set $DP:4",          "bbs $DP:4=$REL3",    // 80
  "adc $DP",            "adc $ABS",           "adc (x)",            "adc ($DP,x)",        // 84
  "adc #$IMM",          "adc $DP2=$DP",       "eor $BIT",           "dec $DP",            // 88
  "dec $ABS",           "ldy #$IMM",          "plp",                "str $DP2=#$IMM",     // 8c
  "bcc $REL",           "jst $ffcc",          "clr $DP:4",          "bbc $DP:4=$REL3",    // 90
  "adc $DP,x",          "adc $ABS,x",         "adc $ABS,y",         "adc ($DP),y",        // 94
  "adc $DP2=#$IMM",     "adc (x)=(y)",        "sbw $DP",            "dec $DP,x",          // 98
  "dec",                "tsx",                "div",                "xcn",                // 9c
  "sei",                "jst $ffca",          "set $DP:5",          "bbs $DP:5=$REL3",    // a0
  "sbc $DP",            "sbc $ABS",           "sbc (x)",            "sbc ($DP,x)",        // a4
  "sbc #$IMM",          "sbc $DP2=$DP",       "ldc $BIT",           "inc $DP",            // a8
  "inc $ABS",           "cpy #$IMM",          "pla",                "sta (x++)",          // ac
  "bcs $REL",           "jst $ffc8",          "clr $DP:5",          "bbc $DP:5=$REL3",    // b0
  "sbc $DP,x",          "sbc $ABS,x",         "sbc $ABS,y",         "sbc ($DP),y",        // b4
  "sbc $DP2=#$IMM",     "sbc (x)=(y)",        "ldw $DP",            "inc $DP,x",          // b8
  "inc",                "txs",                "das",                "lda (x++)",          // bc
  "cli",                "jst $ffc6",          "set $DP:6",          "bbs $DP:6=$REL3",    // c0
  "sta $DP",            "sta $ABS",           "sta (x)",            "sta ($DP,x)",        // c4
  "cpx #$IMM",          "stx $ABS",           "stc $BIT",           "sty $DP",            // c8
  "sty $ABS",           "ldx #$IMM",          "plx",                "mul",                // cc
  "bne $REL",           "jst $ffc4",          "clr $DP:6",          "bbc $DP:6=$REL3",    // d0
  "sta $DP,x",          "sta $ABS,x",         "sta $ABS,y",         "sta ($DP),y",        // d4
  "stx $DP",            "stx $DP,y",          "stw $DP",            "sty $DP,x",          // d8
  "dey",                "tya",                "bne $DP,x=$REL3",    "daa",                // dc
  "clv",                "jst $ffc2",          "set $DP:7",          "bbs $DP:7=$REL3",    // e0
  "lda $DP",            "lda $ABS",           "lda (x)",            "lda ($DP,x)",        // e4
  "lda #$IMM",          "ldx $ABS",           "not $BIT",           "ldy $DP",            // e8
  "ldy $ABS",           "cmc",                "ply",                "wai",                // ec
  "beq $REL",           "jst $ffc0",          "clr $DP:7",          "bbc $DP:7=$REL3",    // f0
  "lda $DP,x",          "lda $ABS,x",         "lda $ABS,y",         "lda ($DP),y",        // f4
  "ldx $DP",            "ldx $DP,y",          "str $DP2=$DP",       "ldy $DP,x",          // f8
  "iny",                "tay",                "bne --y=$REL",       "stp",                // fc
};
// clang-format on

string instructionText(uint16 address, uint8 opcode, uint8 first, uint8 second, bool page) {
  // The first operand byte is the low one, so 0x34 followed by 0x12 makes 0x1234. Only ABS and BIT
  // use the word; for shorter instructions it holds bytes that do not belong to them and is
  // ignored.
  uint16 word = second << 8 | first;
  // The table has an entry for each of the 256 opcodes, so the index needs no check. The text is a
  // copy in which the replacements below fill whatever fields the entry names; "nop" names none
  // and passes through unchanged. A new field name must not contain, or be contained in, another
  // one without regard to the order of these lines.
  string text = Notation[opcode];
  // The longer of two like names goes first.
  text.replace("DP2", hex(page << 8 | second, 3));
  // The flag supplies bit 8 of the address, hence three digits: offset 0x45 shows as 045 in page 0
  // and 145 in page 1. With two addresses the source is the first operand byte and the target the
  // second, so the bytes 09 45 67 read "orr $067=$045" in page 0.
  text.replace("DP", hex(page << 8 | first, 3));
  // This is the target of a three-byte branch, whose displacement is the second operand byte. It
  // counts from the next instruction, hence the 3, and is signed: at 0x0200 a byte of 0xfd is -3
  // and gives 0200, a branch to itself.
  text.replace("REL3", hex(uint16(address + 3 + int8(second)), 4));
  // In a two-byte branch the displacement is the first operand byte and the next instruction is 2
  // away. The cast to uint16 wraps the sum as PC does: at 0xfff0 a displacement of 0x20 gives
  // 0x10012, shown as 0012.
  text.replace("REL", hex(uint16(address + 2 + int8(first)), 4));
  text.replace("ABS", hex(word, 4));
  // Besides immediate values this completes "jsp $ffIMM", where the byte is the low half of the
  // target: 0x45 gives $ff45, the address that instructionCallPage jumps to.
  text.replace("IMM", hex(first, 2));
  // The word is split as instructionAbsoluteBitModify splits it, with the address in the low 13
  // bits and the bit number in the top three. For example, 0xe123 becomes 0123:7.
  text.replace("BIT", string{hex(bits(word, 0, 12), 4), ":", bits(word, 13, 15)});
  return text;
}

}  // namespace

// The page comes from the caller, but the registers and flags printed are the live ones, so a
// trace that wants the state before an instruction must call this before running it.
string SPC700::disassemble(uint16 address, bool p) {
  uint8 opcode = readDisassembler(address);
  // Both possible operand bytes are read whatever the length of the instruction, since the
  // notation alone decides which of them appear. They go through readDisassembler, not through the
  // fetch that the instructions use, so PC stays where it is.
  uint8 first = readDisassembler(address + 1);
  uint8 second = readDisassembler(address + 2);

  string line{"..", hex(address, 4), " ", instructionText(address, opcode, first, second, p)};
  // The width is set before the registers are appended, so that they start in the same column
  // however short the instruction is.
  line.size(-RegistersColumn);
  line.append("YA:", hex(r.ya(), 4), " A:", hex(r.a, 2), " X:", hex(r.x, 2), " Y:", hex(r.y, 2));
  line.append(" S:", hex(r.s, 2), " ");
  // Index 0 picks bit 7, so the letters run from N down to C, in capitals where the flag is set. A
  // status of 0x83 prints as "NvpbhiZC".
  for (uint index = 0; index < 8; index++)
    line.append((bit(r.p, 7 - index) ? "NVPBHIZC" : "nvpbhizc")[index]);
  return line;
}

}  // namespace Processor
