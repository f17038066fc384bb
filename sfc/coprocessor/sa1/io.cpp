/*
 * Decodes the SA-1's register ports, with writes split by range into interrupts, timer, mapping,
 * DMA, arithmetic and bit reader. Many writes only store a field, but some start work at once: the
 * last needed byte of DDA, the end of a BRF row, the high byte of MB. The other operands have to
 * be in place by then. Some reads change state too, since 2302 latches the counters and 230D can
 * move the bit reader on.
 */
#include <utility>

#include "sfc/coprocessor/sa1/sa1.hpp"
#include "sfc/cpu/cpu.hpp"

namespace SuperFamicom {

// Only the address's low byte is decoded: every read is of $23xx, and every write to $22xx.
[[gnu::noinline]] uint8 SA1::readIO(uint24 address, uint8) {
  // One processor reads here what the other has caused, so both are synchronized before any
  // register is looked at.
  synchronizeSA1();
  synchronizeCPU();

  switch (uint16 port = 0x2300 | byte(address, 0)) {
  case 0x2300:  // SFR
    return toCPU.irq.flag << 7 | toCPU.useSIV << 6 | toCPU.conversion.flag << 5 | toCPU.useSNV << 4 |
           toCPU.message;

  case 0x2301:  // CFR
    return toSA1.irq.flag << 7 | toSA1.timer.flag << 6 | toSA1.dma.flag << 5 | toSA1.nmi.flag << 4 |
           toSA1.message;

  case 0x2302:  // HCR: its low byte latches both counters
    // The counters have to be up to date before they are copied. Ports 2303-2305 return only the
    // copy, so 2302 must be read first.
    countDeferred();
    timer.hcr = timer.hcounter >> 2;
    timer.vcr = timer.vcounter;
    return byte(timer.hcr, 0);
  case 0x2303: return byte(timer.hcr, 1);

  case 0x2304: return byte(timer.vcr, 0);  // VCR
  case 0x2305: return byte(timer.vcr, 1);

  case 0x2306:
  case 0x2307:
  case 0x2308:
  case 0x2309:
  case 0x230a: return byte(arithmetic.mr, port - 0x2306);  // MR
  case 0x230b: return arithmetic.overflow << 7;            // OF

  case 0x230c: return byte(peekBits(), 0);  // VDP
  // The low byte leaves the position alone, while in automatic mode the high byte moves it on. A
  // game therefore reads the low byte first.
  case 0x230d: {
    uint16 field = peekBits();
    if (bitReader.automatic) bitReader.advance();
    return byte(field, 1);
  }

  case 0x230e: return 0x01;  // the chip's version
  default: return 0x00;
  }
}

[[gnu::noinline]] void SA1::writeIO(uint24 address, uint8 data) {
  synchronizeSA1();
  synchronizeCPU();

  uint16 port = 0x2200 | byte(address, 0);
  if (port < 0x2210) return writeInterrupts(port, data);
  if (port < 0x2220) return writeTimer(port, data);
  // These tests depend on their order. 223F lies among the DMA ports but belongs to the mapping,
  // so it is caught before them.
  if (port < 0x2230 || port == 0x223f) return writeMapping(port, data);
  if (port < 0x2240) return writeDMA(port, data);
  if (port < 0x2250) return writeBRF(port - 0x2240, data);
  if (port < 0x2258) return writeArithmetic(port, data);
  writeBitReader(port, data);
}

void SA1::writeInterrupts(uint16 port, uint8 data) {
  switch (port) {
  case 0x2200:  // CCNT
    // A release from reset that comes with an IRQ carries on where the SA-1 was.
    if (toSA1.reset && !bit(data, 7)) r.pc = toSA1.crv;
    toSA1.irqLine = bit(data, 7);
    toSA1.wait = bit(data, 6);
    // The test for a release needs the old reset bit, so it has to come before this.
    toSA1.reset = bit(data, 5);
    toSA1.nmiLine = bit(data, 4);
    toSA1.message = data;
    leave = true;
    // No edge is looked for: each write with the bit set raises the interrupt again.
    if (toSA1.irqLine) toSA1.irq.raise();
    if (toSA1.nmiLine) toSA1.nmi.raise();
    return;

  case 0x2201:  // SIE
    if (toCPU.irq.setEnable(bit(data, 7))) cpu.r.irq = true;
    if (toCPU.conversion.setEnable(bit(data, 5))) cpu.r.irq = true;
    return;

  case 0x2202:  // SIC
    toCPU.irq.setClear(bit(data, 7));
    toCPU.conversion.setClear(bit(data, 5));
    // Both sources share the S-CPU's one IRQ line, so it drops only once neither flag is set.
    if (!toCPU.irq.flag && !toCPU.conversion.flag) cpu.r.irq = false;
    return;

  case 0x2203: return setByte(toSA1.crv, 0, data);  // CRV
  case 0x2204: return setByte(toSA1.crv, 1, data);
  case 0x2205: return setByte(toSA1.cnv, 0, data);  // CNV
  case 0x2206: return setByte(toSA1.cnv, 1, data);
  case 0x2207: return setByte(toSA1.civ, 0, data);  // CIV
  case 0x2208: return setByte(toSA1.civ, 1, data);

  case 0x2209: {  // SCNT
    // The answer from before the write is kept, so that the pages are mapped again only if the
    // write changes it.
    bool replaced = replacesVectors();
    toCPU.irqLine = bit(data, 7);
    toCPU.useSIV = bit(data, 6);
    toCPU.useSNV = bit(data, 4);
    toCPU.message = data;
    if (replacesVectors() != replaced) mapROM();
    if (toCPU.irqLine && toCPU.irq.raise()) cpu.r.irq = true;
    return;
  }

  case 0x220a:  // CIE
    toSA1.irq.setEnable(bit(data, 7));
    toSA1.timer.setEnable(bit(data, 6));
    toSA1.dma.setEnable(bit(data, 5));
    toSA1.nmi.setEnable(bit(data, 4));
    return;

  case 0x220b:  // CIC
    toSA1.irq.setClear(bit(data, 7));
    toSA1.timer.setClear(bit(data, 6));
    toSA1.dma.setClear(bit(data, 5));
    toSA1.nmi.setClear(bit(data, 4));
    return;

  case 0x220c: return setByte(toCPU.snv, 0, data);  // SNV
  case 0x220d: return setByte(toCPU.snv, 1, data);
  case 0x220e: return setByte(toCPU.siv, 0, data);  // SIV
  case 0x220f: return setByte(toCPU.siv, 1, data);
  }
}

void SA1::writeTimer(uint16 port, uint8 data) {
  // Time already past is counted under the old settings, before any of them changes. The next
  // event was worked out from those settings too, so it is reset.
  countDeferred();
  timer.nextEvent = 0;
  endQuiet();
  switch (port) {
  case 0x2210:  // TMC
    timer.linear = bit(data, 7);
    timer.vEnable = bit(data, 1);
    timer.hEnable = bit(data, 0);
    return;
  // The value written does not matter; any write clears both counters.
  case 0x2211: timer.hcounter = timer.vcounter = 0; return;  // CTR
  case 0x2212: return setByte(timer.hcnt, 0, data);          // HCNT
  case 0x2213: return setByte(timer.hcnt, 1, data);
  case 0x2214: return setByte(timer.vcnt, 0, data);  // VCNT
  case 0x2215: return setByte(timer.vcnt, 1, data);
  }
}

void SA1::writeMapping(uint16 port, uint8 data) {
  switch (port) {
  case 0x2220:
  case 0x2221:
  case 0x2222:
  case 0x2223: {  // CXB, DXB, EXB, FXB
    // Both processors' pages are looked up anew only for a change, which is the costly part.
    Mapping::Quarter quarter{bit(data, 7), bits(data, 0, 2)};
    // The exchange stores the new quarter before mapROM runs and hands back the old one for the
    // comparison.
    if (std::exchange(mapping.quarters[port - 0x2220], quarter) != quarter) mapROM();
    return;
  }
  case 0x2224: mapping.cpuBlock = data; return;  // BMAPS
  case 0x2225:                                   // BMAP
    mapping.bitmapView = bit(data, 7);
    mapping.sa1Block = data;
    return;
  case 0x2226: mapping.sbwe = bit(data, 7); return;
  case 0x2227: mapping.cbwe = bit(data, 7); return;
  case 0x2228: mapping.bwpa = data; return;
  case 0x2229: mapping.siwp = data; return;
  case 0x222a: mapping.ciwp = data; return;
  case 0x223f: mapping.twoBitPixels = bit(data, 7); return;  // BBF
  }
}

void SA1::writeDMA(uint16 port, uint8 data) {
  switch (port) {
  case 0x2230:  // DCNT
    dma.enable = bit(data, 7);
    dma.priority = bit(data, 6);
    dma.convert = bit(data, 5);
    dma.type1 = bit(data, 4);
    dma.toBWRAM = bit(data, 2);
    dma.source = data;
    // Type 2 conversion counts its rows in line, so switching DMA off makes the next one begin at
    // the first row of the pair.
    if (!dma.enable) dma.line = 0;
    return;

  case 0x2231:  // CDMA
    dma.end = bit(data, 7);
    // setFormat limits both fields: 1F asks for size 7 and depth 3 but gets 5 and 2.
    dma.setFormat(bits(data, 2, 4), bits(data, 0, 1));
    if (dma.end) cpubwram.converting = false;
    return;

  case 0x2232: return setByte(dma.sda, 0, data);  // SDA
  case 0x2233: return setByte(dma.sda, 1, data);
  case 0x2234: return setByte(dma.sda, 2, data);

  case 0x2235:
  case 0x2236:
  case 0x2237:  // DDA: the last byte that the destination needs starts the transfer
    setByte(dma.dda, port - 0x2235, data);
    if (!dma.enable) return;
    // The whole copy runs inside this write and uses up the count, so DTC has to be written again
    // for the next one. A count of 0 copies nothing.
    if (!dma.convert && port == (dma.toBWRAM ? 0x2237 : 0x2236)) dmaNormal();
    if (dma.convert && dma.type1 && port == 0x2236) dmaCC1();
    return;

  case 0x2238: return setByte(dma.dtc, 0, data);  // DTC
  case 0x2239: return setByte(dma.dtc, 1, data);
  }
}

// BRF holds two rows of eight pixels. The last pixel of either has a row converted.
void SA1::writeBRF(uint index, uint8 data) {
  dma.brf[index] = data;
  // dmaCC2 picks the half of BRF by its own row count and not by this index, so the halves have to
  // be filled in turn, the lower one first.
  if (index % 8 == 7 && dma.enable && dma.convert && !dma.type1) dmaCC2();
}

void SA1::writeArithmetic(uint16 port, uint8 data) {
  switch (port) {
  case 0x2250:  // MCNT
    arithmetic.cumulative = bit(data, 1);
    arithmetic.divide = bit(data, 0);
    // Each write that selects the cumulative mode starts the sum from 0, even if the mode was
    // already on.
    if (arithmetic.cumulative) arithmetic.mr = 0;
    return;
  case 0x2251: return setByte(arithmetic.ma, 0, data);  // MA
  case 0x2252: return setByte(arithmetic.ma, 1, data);
  case 0x2253:
  case 0x2254:  // MB
    setByte(arithmetic.mb, port - 0x2253, data);
    // The low byte has to be written first. run clears MB, so a low byte left out counts as 0.
    if (port == 0x2254) arithmetic.run();
    return;
  }
}

// MA survives a multiplication, so that a run of values can be scaled by writing MB alone.
void SA1::Arithmetic::run() {
  int32 left = int16(ma);
  if (cumulative) {
    // The sum is kept to 40 bits, and a carry out of them sets the overflow flag: FFFFFFFFFF plus
    // 2 leaves 1. The other two modes leave the flag as it was.
    uint64 sum = mr + left * int16(mb);
    overflow = sum >> 40;
    mr = sum & lowBits(40);
  } else if (divide) {
    // The dividend is signed and the divisor is not.
    mr = mb ? signExtend<32>(uint32(left % mb) << 16 | uint16(left / mb)) : 0;
    // Division uses MA up as well. The remainder sits above the quotient, so 100 by 7 gives
    // 0002000E, and a divisor of 0 gives 0.
    ma = 0;
  } else {
    mr = left * int16(mb);
  }
  mb = 0;
}

void SA1::writeBitReader(uint16 port, uint8 data) {
  switch (port) {
  case 0x2258:  // VBD
    bitReader.automatic = bit(data, 7);
    bitReader.count = bits(data, 0, 3) ? bits(data, 0, 3) : 16;
    // In the fixed mode this write is what moves on, by the count just set, so a field is read
    // before its length is written here.
    if (!bitReader.automatic) bitReader.advance();
    return;
  case 0x2259:
  case 0x225a:
  case 0x225b:  // VDA
    setByte(bitReader.vda, port - 0x2259, data);
    // A new address starts at bit 0 of its byte, but only once its high byte is written.
    if (port == 0x225b) bitReader.offset = 0;
    return;
  }
}

uint16 SA1::peekBits() {
  // Sixteen bits that start at bit 7 of a byte reach into a third one. The field is not cut to the
  // count, so a game masks off what it does not want.
  uint24 window;
  for (uint index = 0; index < 3; index++) setByte(window, index, vbrRead(bitReader.vda + index));
  return window >> bitReader.offset;
}

void SA1::BitReader::advance() {
  // The carry into the address needs the old offset, so this comes first: from offset 6, a count
  // of 5 moves vda on by one byte.
  vda += (offset + count) / 8;
  offset += count;
}

}  // namespace SuperFamicom
