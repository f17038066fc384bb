// The text of the opcode in the pipeline. Operands are read through the `read` hook, so the owner sees those
// reads like any other.
#include <algorithm>
#include <cstring>

#include "processor/gsu/gsu.hpp"

namespace Processor {
namespace {

// A capital stands for an operand: N the opcode's low nibble, D a displacement, B a byte, A a byte that
// counts words of RAM, W a word.
struct Row {
  uint8 lastOpcode;
  const char* texts[4];  // by ALT mode; the first alone if the mode makes no difference
};

// clang-format off
constexpr Row Rows[] = {
  {0x00, {"stop"}},
  {0x01, {"nop"}},
  {0x02, {"cache"}},
  {0x03, {"lsr"}},
  {0x04, {"rol"}},
  {0x05, {"bra D"}},
  {0x06, {"bge D"}},
  {0x07, {"blt D"}},
  {0x08, {"bne D"}},
  {0x09, {"beq D"}},
  {0x0a, {"bpl D"}},
  {0x0b, {"bmi D"}},
  {0x0c, {"bcc D"}},
  {0x0d, {"bcs D"}},
  {0x0e, {"bvc D"}},
  {0x0f, {"bvs D"}},
  {0x1f, {"to rN"}},
  {0x2f, {"with rN"}},
  {0x3b, {"stw (rN)",   "stb (rN)",     "stw (rN)",     "stb (rN)"}},
  {0x3c, {"loop"}},
  {0x3d, {"alt1"}},
  {0x3e, {"alt2"}},
  {0x3f, {"alt3"}},
  {0x4b, {"ldw (rN)",   "ldb (rN)",     "ldw (rN)",     "ldb (rN)"}},
  {0x4c, {"plot",       "rpix",         "plot",         "rpix"}},
  {0x4d, {"swap"}},
  {0x4e, {"color",      "cmode",        "color",        "cmode"}},
  {0x4f, {"not"}},
  {0x5f, {"add rN",     "adc rN",       "add #N",       "adc #N"}},
  {0x6f, {"sub rN",     "sbc rN",       "sub #N",       "cmp rN"}},
  {0x70, {"merge"}},
  {0x7f, {"and rN",     "bic rN",       "and #N",       "bic #N"}},
  {0x8f, {"mult rN",    "umult rN",     "mult #N",      "umult #N"}},
  {0x90, {"sbk"}},
  {0x94, {"link #N"}},
  {0x95, {"sex"}},
  {0x96, {"asr",        "div2",         "asr",          "div2"}},
  {0x97, {"ror"}},
  {0x9d, {"jmp rN",     "ljmp rN",      "jmp rN",       "ljmp rN"}},
  {0x9e, {"lob"}},
  {0x9f, {"fmult",      "lmult",        "fmult",        "lmult"}},
  {0xaf, {"ibt rN,#$B", "lms rN,(#$A)", "sms rN,(#$A)", "lms rN"}},
  {0xbf, {"from rN"}},
  {0xc0, {"hib"}},
  {0xcf, {"or rN",      "xor rN",       "or #N",        "xor #N"}},
  {0xde, {"inc rN"}},
  {0xdf, {"getc",       "getc",         "ramb",         "romb"}},
  {0xee, {"dec rN"}},
  {0xef, {"getb",       "getbh",        "getbl",        "getbs"}},
  {0xff, {"iwt rN,#$W", "lm rN",        "sm rN",        "lm rN"}},
};
// clang-format on

}  // namespace

void GSU::disassembleOpcode(char* output) {
  *output = 0;
  disassemble(prefix.alt(), output);
  std::fill(output + std::strlen(output), output + TextLength, ' ');
  output[TextLength] = 0;
}

void GSU::disassemble(uint alt, char* output) {
  const Row& row = *std::ranges::lower_bound(Rows, pipeline, {}, &Row::lastOpcode);
  for (const char* text = row.texts[row.texts[alt] ? alt : 0]; *text; text++) {
    std::strcat(output, disassembleOperand(*text).data());
  }
}

// Any character that is not an operand stands for itself.
string GSU::disassembleOperand(char kind) {
  // The program counter wraps within its bank.
  auto fetch = [&](uint index) { return read(pbr << 16 | uint16(r[15] + index), 0); };
  switch (kind) {
  case 'N': return string{pipeline & 15};
  case 'B': return hex(fetch(0), 2);
  case 'A': return hex(fetch(0) * 2, 4);
  case 'D': {
    int displacement = int8(fetch(0));
    return string{displacement < 0 ? "" : "+", displacement};
  }
  case 'W': {
    uint8 high = fetch(1);
    return hex(high << 8 | fetch(0), 4);
  }
  default: return string{kind};
  }
}

}  // namespace Processor
