// The 65816's arithmetic and logic unit, in both widths. Nothing here touches the bus.
#pragma once

#include <utility>

#include "processor/wdc65816/wdc65816.hpp"

namespace Processor {

template <typename Word>
constexpr uint TopBit = 8 * sizeof(Word) - 1;

// The sign bit of a word, or of a sum's bits that fit in one.
template <typename Word>
constexpr bool negative(auto data) {
  return Word(data) >> TopBit<Word>;
}

// An 8-bit result leaves the register's high byte alone.
template <typename Word>
void WDC65816::assign(uint16& target, Word data) {
  setBits(target, 0, TopBit<Word>, data);
}

template <typename Word>
Word WDC65816::setNZ(Word data) {
  r.p.z = data == 0;
  r.p.n = negative<Word>(data);
  return data;
}

template <typename Word>
void WDC65816::load(uint16& target, Word data) {
  assign(target, setNZ(data));
}

template <typename Word>
void WDC65816::compare(Word left, Word right) {
  r.p.c = left >= right;
  setNZ<Word>(left - right);
}

// The one adder behind ADC and SBC; SBC feeds it the complement. In decimal mode each digit is corrected
// before its carry goes on to the next, and V is taken before the top digit's correction.
template <typename Word, bool Subtract>
void WDC65816::add(Word data) {
  Word a = r.a;
  auto overflows = [&](int sum) { return negative<Word>(~(a ^ data) & (a ^ sum)); };

  int sum = 0;
  if (!r.p.d) {
    sum = a + data + r.p.c;
    r.p.v = overflows(sum);
    r.p.c = sum >> (TopBit<Word> + 1);
  } else {
    for (int unit = 1; unit < 1 << TopBit<Word>; unit <<= 4) {
      int digit = 0xf * unit;
      sum = (a & digit) + (data & digit) + r.p.c * unit + (sum & (unit - 1));
      r.p.v = overflows(sum);
      if (!Subtract && sum >= 10 * unit) sum += 6 * unit;
      if (Subtract && sum < 16 * unit) sum -= 6 * unit;
      r.p.c = sum >= 16 * unit;
    }
  }
  load<Word>(r.a, sum);
}

template <typename Word>
void WDC65816::algorithmADC(Word data) {
  add<Word, false>(data);
}

template <typename Word>
void WDC65816::algorithmAND(Word data) {
  load<Word>(r.a, r.a & data);
}

template <typename Word>
void WDC65816::algorithmBIT(Word data) {
  r.p.z = (r.a & data) == 0;
  r.p.v = bit(data, TopBit<Word> - 1);
  r.p.n = negative<Word>(data);
}

template <typename Word>
void WDC65816::algorithmBITImmediate(Word data) {
  r.p.z = (r.a & data) == 0;
}

template <typename Word>
void WDC65816::algorithmCMP(Word data) {
  compare<Word>(r.a, data);
}

template <typename Word>
void WDC65816::algorithmCPX(Word data) {
  compare<Word>(r.x, data);
}

template <typename Word>
void WDC65816::algorithmCPY(Word data) {
  compare<Word>(r.y, data);
}

template <typename Word>
void WDC65816::algorithmEOR(Word data) {
  load<Word>(r.a, r.a ^ data);
}

template <typename Word>
void WDC65816::algorithmLDA(Word data) {
  load(r.a, data);
}

template <typename Word>
void WDC65816::algorithmLDX(Word data) {
  load(r.x, data);
}

template <typename Word>
void WDC65816::algorithmLDY(Word data) {
  load(r.y, data);
}

template <typename Word>
void WDC65816::algorithmORA(Word data) {
  load<Word>(r.a, r.a | data);
}

template <typename Word>
void WDC65816::algorithmSBC(Word data) {
  add<Word, true>(~data);
}

template <typename Word>
Word WDC65816::algorithmASL(Word data) {
  r.p.c = negative<Word>(data);
  return setNZ<Word>(data << 1);
}

template <typename Word>
Word WDC65816::algorithmDEC(Word data) {
  return setNZ<Word>(data - 1);
}

template <typename Word>
Word WDC65816::algorithmINC(Word data) {
  return setNZ<Word>(data + 1);
}

template <typename Word>
Word WDC65816::algorithmLSR(Word data) {
  r.p.c = bit(data, 0);
  return setNZ<Word>(data >> 1);
}

template <typename Word>
Word WDC65816::algorithmROL(Word data) {
  bool carry = std::exchange(r.p.c, negative<Word>(data));
  return setNZ<Word>(data << 1 | carry);
}

template <typename Word>
Word WDC65816::algorithmROR(Word data) {
  bool carry = std::exchange(r.p.c, bit(data, 0));
  return setNZ<Word>(carry << TopBit<Word> | data >> 1);
}

template <typename Word>
Word WDC65816::algorithmTRB(Word data) {
  r.p.z = (r.a & data) == 0;
  return data & ~r.a;
}

template <typename Word>
Word WDC65816::algorithmTSB(Word data) {
  r.p.z = (r.a & data) == 0;
  return data | r.a;
}

}  // namespace Processor
