// The SPC700's opcode map.
#include "processor/spc700/instructions.hpp"
#include "processor/spc700/spc700.hpp"

namespace Processor {

void SPC700::instruction() {
  constexpr Register A = &Registers::a, X = &Registers::x, Y = &Registers::y, S = &Registers::s;
  constexpr Binary OR = &SPC700::algorithmOR;
  constexpr Binary AND = &SPC700::algorithmAND;
  constexpr Binary EOR = &SPC700::algorithmEOR;
  constexpr Binary CMP = &SPC700::algorithmCMP;
  constexpr Binary ADC = &SPC700::algorithmADC;
  constexpr Binary SBC = &SPC700::algorithmSBC;
  constexpr Binary LD = &SPC700::algorithmLD;
  constexpr Unary ASL = &SPC700::algorithmASL;
  constexpr Unary ROL = &SPC700::algorithmROL;
  constexpr Unary LSR = &SPC700::algorithmLSR;
  constexpr Unary ROR = &SPC700::algorithmROR;
  constexpr Unary DEC = &SPC700::algorithmDEC;
  constexpr Unary INC = &SPC700::algorithmINC;
  constexpr Word ADW = &SPC700::algorithmADW;
  constexpr Word SBW = &SPC700::algorithmSBW;
  constexpr Word LDW = &SPC700::algorithmLDW;

  // clang-format off
  switch (fetch()) {
  case 0x00: return instructionNoOperation();                         // nop
  case 0x01: return instructionCallTable(0);                          // jst 0
  case 0x02: return instructionAbsoluteBitSet<0, true>();             // set dp.0
  case 0x03: return instructionBranchBit<0, true>();                  // bbs dp.0,r
  case 0x04: return instructionDirectRead<OR, A>();                   // ora dp
  case 0x05: return instructionAbsoluteRead<OR, A>();                 // ora abs
  case 0x06: return instructionIndirectXRead<OR>();                   // ora (X)
  case 0x07: return instructionIndexedIndirectRead<OR>();             // ora [dp+X]
  case 0x08: return instructionImmediateRead<OR, A>();                // ora #i
  case 0x09: return instructionDirectDirectModify<OR>();              // orr dp,dp
  case 0x0a: return instructionAbsoluteBitModify<BitMode::Or>();      // orc m.b
  case 0x0b: return instructionDirectModify<ASL>();                   // asl dp
  case 0x0c: return instructionAbsoluteModify<ASL>();                 // asl abs
  case 0x0d: return instructionPush(r.p);                             // php
  case 0x0e: return instructionTestSetBitsAbsolute<true>();           // tsb abs
  case 0x0f: return instructionBreak();                               // brk

  case 0x10: return instructionBranch(!r.p.n);                        // bpl r
  case 0x11: return instructionCallTable(1);                          // jst 1
  case 0x12: return instructionAbsoluteBitSet<0, false>();            // clr dp.0
  case 0x13: return instructionBranchBit<0, false>();                 // bbc dp.0,r
  case 0x14: return instructionDirectIndexedRead<OR, A, X>();         // ora dp+X
  case 0x15: return instructionAbsoluteIndexedRead<OR, X>();          // ora abs+X
  case 0x16: return instructionAbsoluteIndexedRead<OR, Y>();          // ora abs+Y
  case 0x17: return instructionIndirectIndexedRead<OR>();             // ora [dp]+Y
  case 0x18: return instructionDirectImmediateModify<OR>();           // orr dp,#i
  case 0x19: return instructionIndirectXWriteIndirectY<OR>();         // orr (X),(Y)
  case 0x1a: return instructionDirectModifyWord<-1>();                // dew dp
  case 0x1b: return instructionDirectIndexedModify<ASL>();            // asl dp+X
  case 0x1c: return instructionImpliedModify<ASL, A>();               // asl
  case 0x1d: return instructionImpliedModify<DEC, X>();               // dex
  case 0x1e: return instructionAbsoluteRead<CMP, X>();                // cpx abs
  case 0x1f: return instructionJumpIndirectX();                       // jmp [abs+X]

  case 0x20: return instructionFlagSet<&Flags::p, false>();           // clp
  case 0x21: return instructionCallTable(2);                          // jst 2
  case 0x22: return instructionAbsoluteBitSet<1, true>();             // set dp.1
  case 0x23: return instructionBranchBit<1, true>();                  // bbs dp.1,r
  case 0x24: return instructionDirectRead<AND, A>();                  // and dp
  case 0x25: return instructionAbsoluteRead<AND, A>();                // and abs
  case 0x26: return instructionIndirectXRead<AND>();                  // and (X)
  case 0x27: return instructionIndexedIndirectRead<AND>();            // and [dp+X]
  case 0x28: return instructionImmediateRead<AND, A>();               // and #i
  case 0x29: return instructionDirectDirectModify<AND>();             // and dp,dp
  case 0x2a: return instructionAbsoluteBitModify<BitMode::OrNot>();   // orc /m.b
  case 0x2b: return instructionDirectModify<ROL>();                   // rol dp
  case 0x2c: return instructionAbsoluteModify<ROL>();                 // rol abs
  case 0x2d: return instructionPush(r.a);                             // pha
  case 0x2e: return instructionBranchNotDirect();                     // bne dp,r
  case 0x2f: return instructionBranch(true);                          // bra r

  case 0x30: return instructionBranch(r.p.n);                         // bmi r
  case 0x31: return instructionCallTable(3);                          // jst 3
  case 0x32: return instructionAbsoluteBitSet<1, false>();            // clr dp.1
  case 0x33: return instructionBranchBit<1, false>();                 // bbc dp.1,r
  case 0x34: return instructionDirectIndexedRead<AND, A, X>();        // and dp+X
  case 0x35: return instructionAbsoluteIndexedRead<AND, X>();         // and abs+X
  case 0x36: return instructionAbsoluteIndexedRead<AND, Y>();         // and abs+Y
  case 0x37: return instructionIndirectIndexedRead<AND>();            // and [dp]+Y
  case 0x38: return instructionDirectImmediateModify<AND>();          // and dp,#i
  case 0x39: return instructionIndirectXWriteIndirectY<AND>();        // and (X),(Y)
  case 0x3a: return instructionDirectModifyWord<+1>();                // inw dp
  case 0x3b: return instructionDirectIndexedModify<ROL>();            // rol dp+X
  case 0x3c: return instructionImpliedModify<ROL, A>();               // rol
  case 0x3d: return instructionImpliedModify<INC, X>();               // inx
  case 0x3e: return instructionDirectRead<CMP, X>();                  // cpx dp
  case 0x3f: return instructionCallAbsolute();                        // jsr abs

  case 0x40: return instructionFlagSet<&Flags::p, true>();            // sep
  case 0x41: return instructionCallTable(4);                          // jst 4
  case 0x42: return instructionAbsoluteBitSet<2, true>();             // set dp.2
  case 0x43: return instructionBranchBit<2, true>();                  // bbs dp.2,r
  case 0x44: return instructionDirectRead<EOR, A>();                  // eor dp
  case 0x45: return instructionAbsoluteRead<EOR, A>();                // eor abs
  case 0x46: return instructionIndirectXRead<EOR>();                  // eor (X)
  case 0x47: return instructionIndexedIndirectRead<EOR>();            // eor [dp+X]
  case 0x48: return instructionImmediateRead<EOR, A>();               // eor #i
  case 0x49: return instructionDirectDirectModify<EOR>();             // eor dp,dp
  case 0x4a: return instructionAbsoluteBitModify<BitMode::And>();     // and C,m.b
  case 0x4b: return instructionDirectModify<LSR>();                   // lsr dp
  case 0x4c: return instructionAbsoluteModify<LSR>();                 // lsr abs
  case 0x4d: return instructionPush(r.x);                             // phx
  case 0x4e: return instructionTestSetBitsAbsolute<false>();          // trb abs
  case 0x4f: return instructionCallPage();                            // jsp u

  case 0x50: return instructionBranch(!r.p.v);                        // bvc r
  case 0x51: return instructionCallTable(5);                          // jst 5
  case 0x52: return instructionAbsoluteBitSet<2, false>();            // clr dp.2
  case 0x53: return instructionBranchBit<2, false>();                 // bbc dp.2,r
  case 0x54: return instructionDirectIndexedRead<EOR, A, X>();        // eor dp+X
  case 0x55: return instructionAbsoluteIndexedRead<EOR, X>();         // eor abs+X
  case 0x56: return instructionAbsoluteIndexedRead<EOR, Y>();         // eor abs+Y
  case 0x57: return instructionIndirectIndexedRead<EOR>();            // eor [dp]+Y
  case 0x58: return instructionDirectImmediateModify<EOR>();          // eor dp,#i
  case 0x59: return instructionIndirectXWriteIndirectY<EOR>();        // eor (X),(Y)
  case 0x5a: return instructionDirectCompareWord();                   // cpw dp
  case 0x5b: return instructionDirectIndexedModify<LSR>();            // lsr dp+X
  case 0x5c: return instructionImpliedModify<LSR, A>();               // lsr
  case 0x5d: return instructionTransfer<A, X>();                      // tax
  case 0x5e: return instructionAbsoluteRead<CMP, Y>();                // cpy abs
  case 0x5f: return instructionJumpAbsolute();                        // jmp abs

  case 0x60: return instructionFlagSet<&Flags::c, false>();           // clc
  case 0x61: return instructionCallTable(6);                          // jst 6
  case 0x62: return instructionAbsoluteBitSet<3, true>();             // set dp.3
  case 0x63: return instructionBranchBit<3, true>();                  // bbs dp.3,r
  case 0x64: return instructionDirectRead<CMP, A>();                  // cmp dp
  case 0x65: return instructionAbsoluteRead<CMP, A>();                // cmp abs
  case 0x66: return instructionIndirectXRead<CMP>();                  // cmp (X)
  case 0x67: return instructionIndexedIndirectRead<CMP>();            // cmp [dp+X]
  case 0x68: return instructionImmediateRead<CMP, A>();               // cmp #i
  case 0x69: return instructionDirectDirectCompare();                 // cmp dp,dp
  case 0x6a: return instructionAbsoluteBitModify<BitMode::AndNot>();  // and C,/m.b
  case 0x6b: return instructionDirectModify<ROR>();                   // ror dp
  case 0x6c: return instructionAbsoluteModify<ROR>();                 // ror abs
  case 0x6d: return instructionPush(r.y);                             // phy
  case 0x6e: return instructionBranchNotDirectDecrement();            // bne --dp,r
  case 0x6f: return instructionReturnSubroutine();                    // rts

  case 0x70: return instructionBranch(r.p.v);                         // bvs r
  case 0x71: return instructionCallTable(7);                          // jst 7
  case 0x72: return instructionAbsoluteBitSet<3, false>();            // clr dp.3
  case 0x73: return instructionBranchBit<3, false>();                 // bbc dp.3,r
  case 0x74: return instructionDirectIndexedRead<CMP, A, X>();        // cmp dp+X
  case 0x75: return instructionAbsoluteIndexedRead<CMP, X>();         // cmp abs+X
  case 0x76: return instructionAbsoluteIndexedRead<CMP, Y>();         // cmp abs+Y
  case 0x77: return instructionIndirectIndexedRead<CMP>();            // cmp [dp]+Y
  case 0x78: return instructionDirectImmediateCompare();              // cmp dp,#i
  case 0x79: return instructionIndirectXCompareIndirectY();           // cmp (X),(Y)
  case 0x7a: return instructionDirectReadWord<ADW>();                 // adw dp
  case 0x7b: return instructionDirectIndexedModify<ROR>();            // ror dp+X
  case 0x7c: return instructionImpliedModify<ROR, A>();               // ror
  case 0x7d: return instructionTransfer<X, A>();                      // txa
  case 0x7e: return instructionDirectRead<CMP, Y>();                  // cpy dp
  case 0x7f: return instructionReturnInterrupt();                     // rti

  case 0x80: return instructionFlagSet<&Flags::c, true>();            // sec
  case 0x81: return instructionCallTable(8);                          // jst 8
  case 0x82: return instructionAbsoluteBitSet<4, true>();             // set dp.4
  case 0x83: return instructionBranchBit<4, true>();                  // bbs dp.4,r
  case 0x84: return instructionDirectRead<ADC, A>();                  // adc dp
  case 0x85: return instructionAbsoluteRead<ADC, A>();                // adc abs
  case 0x86: return instructionIndirectXRead<ADC>();                  // adc (X)
  case 0x87: return instructionIndexedIndirectRead<ADC>();            // adc [dp+X]
  case 0x88: return instructionImmediateRead<ADC, A>();               // adc #i
  case 0x89: return instructionDirectDirectModify<ADC>();             // adc dp,dp
  case 0x8a: return instructionAbsoluteBitModify<BitMode::Eor>();     // eor C,m.b
  case 0x8b: return instructionDirectModify<DEC>();                   // dec dp
  case 0x8c: return instructionAbsoluteModify<DEC>();                 // dec abs
  case 0x8d: return instructionImmediateRead<LD, Y>();                // ldy #i
  case 0x8e: return instructionPullP();                               // plp
  case 0x8f: return instructionDirectImmediateWrite();                // str dp,#i

  case 0x90: return instructionBranch(!r.p.c);                        // bcc r
  case 0x91: return instructionCallTable(9);                          // jst 9
  case 0x92: return instructionAbsoluteBitSet<4, false>();            // clr dp.4
  case 0x93: return instructionBranchBit<4, false>();                 // bbc dp.4,r
  case 0x94: return instructionDirectIndexedRead<ADC, A, X>();        // adc dp+X
  case 0x95: return instructionAbsoluteIndexedRead<ADC, X>();         // adc abs+X
  case 0x96: return instructionAbsoluteIndexedRead<ADC, Y>();         // adc abs+Y
  case 0x97: return instructionIndirectIndexedRead<ADC>();            // adc [dp]+Y
  case 0x98: return instructionDirectImmediateModify<ADC>();          // adc dp,#i
  case 0x99: return instructionIndirectXWriteIndirectY<ADC>();        // adc (X),(Y)
  case 0x9a: return instructionDirectReadWord<SBW>();                 // sbw dp
  case 0x9b: return instructionDirectIndexedModify<DEC>();            // dec dp+X
  case 0x9c: return instructionImpliedModify<DEC, A>();               // dec
  case 0x9d: return instructionTransfer<S, X>();                      // tsx
  case 0x9e: return instructionDivide();                              // div
  case 0x9f: return instructionExchangeNibble();                      // xcn

  case 0xa0: return instructionFlagSet<&Flags::i, true>();            // sei
  case 0xa1: return instructionCallTable(10);                         // jst 10
  case 0xa2: return instructionAbsoluteBitSet<5, true>();             // set dp.5
  case 0xa3: return instructionBranchBit<5, true>();                  // bbs dp.5,r
  case 0xa4: return instructionDirectRead<SBC, A>();                  // sbc dp
  case 0xa5: return instructionAbsoluteRead<SBC, A>();                // sbc abs
  case 0xa6: return instructionIndirectXRead<SBC>();                  // sbc (X)
  case 0xa7: return instructionIndexedIndirectRead<SBC>();            // sbc [dp+X]
  case 0xa8: return instructionImmediateRead<SBC, A>();               // sbc #i
  case 0xa9: return instructionDirectDirectModify<SBC>();             // sbc dp,dp
  case 0xaa: return instructionAbsoluteBitModify<BitMode::Load>();    // ldc m.b
  case 0xab: return instructionDirectModify<INC>();                   // inc dp
  case 0xac: return instructionAbsoluteModify<INC>();                 // inc abs
  case 0xad: return instructionImmediateRead<CMP, Y>();               // cpy #i
  case 0xae: return instructionPull<A>();                             // pla
  case 0xaf: return instructionIndirectXIncrementWrite();             // sta (X)+

  case 0xb0: return instructionBranch(r.p.c);                         // bcs r
  case 0xb1: return instructionCallTable(11);                         // jst 11
  case 0xb2: return instructionAbsoluteBitSet<5, false>();            // clr dp.5
  case 0xb3: return instructionBranchBit<5, false>();                 // bbc dp.5,r
  case 0xb4: return instructionDirectIndexedRead<SBC, A, X>();        // sbc dp+X
  case 0xb5: return instructionAbsoluteIndexedRead<SBC, X>();         // sbc abs+X
  case 0xb6: return instructionAbsoluteIndexedRead<SBC, Y>();         // sbc abs+Y
  case 0xb7: return instructionIndirectIndexedRead<SBC>();            // sbc [dp]+Y
  case 0xb8: return instructionDirectImmediateModify<SBC>();          // sbc dp,#i
  case 0xb9: return instructionIndirectXWriteIndirectY<SBC>();        // sbc (X),(Y)
  case 0xba: return instructionDirectReadWord<LDW>();                 // ldw dp
  case 0xbb: return instructionDirectIndexedModify<INC>();            // inc dp+X
  case 0xbc: return instructionImpliedModify<INC, A>();               // inc
  case 0xbd: return instructionTransfer<X, S>();                      // txs
  case 0xbe: return instructionDecimalAdjustSub();                    // das
  case 0xbf: return instructionIndirectXIncrementRead();              // lda (X)+

  case 0xc0: return instructionFlagSet<&Flags::i, false>();           // cli
  case 0xc1: return instructionCallTable(12);                         // jst 12
  case 0xc2: return instructionAbsoluteBitSet<6, true>();             // set dp.6
  case 0xc3: return instructionBranchBit<6, true>();                  // bbs dp.6,r
  case 0xc4: return instructionDirectWrite<A>();                      // sta dp
  case 0xc5: return instructionAbsoluteWrite<A>();                    // sta abs
  case 0xc6: return instructionIndirectXWrite();                      // sta (X)
  case 0xc7: return instructionIndexedIndirectWrite();                // sta [dp+X]
  case 0xc8: return instructionImmediateRead<CMP, X>();               // cpx #i
  case 0xc9: return instructionAbsoluteWrite<X>();                    // stx abs
  case 0xca: return instructionAbsoluteBitModify<BitMode::Store>();   // stc m.b
  case 0xcb: return instructionDirectWrite<Y>();                      // sty dp
  case 0xcc: return instructionAbsoluteWrite<Y>();                    // sty abs
  case 0xcd: return instructionImmediateRead<LD, X>();                // ldx #i
  case 0xce: return instructionPull<X>();                             // plx
  case 0xcf: return instructionMultiply();                            // mul

  case 0xd0: return instructionBranch(!r.p.z);                        // bne r
  case 0xd1: return instructionCallTable(13);                         // jst 13
  case 0xd2: return instructionAbsoluteBitSet<6, false>();            // clr dp.6
  case 0xd3: return instructionBranchBit<6, false>();                 // bbc dp.6,r
  case 0xd4: return instructionDirectIndexedWrite<A, X>();            // sta dp+X
  case 0xd5: return instructionAbsoluteIndexedWrite<X>();             // sta abs+X
  case 0xd6: return instructionAbsoluteIndexedWrite<Y>();             // sta abs+Y
  case 0xd7: return instructionIndirectIndexedWrite();                // sta [dp]+Y
  case 0xd8: return instructionDirectWrite<X>();                      // stx dp
  case 0xd9: return instructionDirectIndexedWrite<X, Y>();            // stx dp+Y
  case 0xda: return instructionDirectWriteWord();                     // stw dp
  case 0xdb: return instructionDirectIndexedWrite<Y, X>();            // sty dp+X
  case 0xdc: return instructionImpliedModify<DEC, Y>();               // dey
  case 0xdd: return instructionTransfer<Y, A>();                      // tya
  case 0xde: return instructionBranchNotDirectIndexed();              // bne dp+X,r
  case 0xdf: return instructionDecimalAdjustAdd();                    // daa

  case 0xe0: return instructionOverflowClear();                       // clv
  case 0xe1: return instructionCallTable(14);                         // jst 14
  case 0xe2: return instructionAbsoluteBitSet<7, true>();             // set dp.7
  case 0xe3: return instructionBranchBit<7, true>();                  // bbs dp.7,r
  case 0xe4: return instructionDirectRead<LD, A>();                   // lda dp
  case 0xe5: return instructionAbsoluteRead<LD, A>();                 // lda abs
  case 0xe6: return instructionIndirectXRead<LD>();                   // lda (X)
  case 0xe7: return instructionIndexedIndirectRead<LD>();             // lda [dp+X]
  case 0xe8: return instructionImmediateRead<LD, A>();                // lda #i
  case 0xe9: return instructionAbsoluteRead<LD, X>();                 // ldx abs
  case 0xea: return instructionAbsoluteBitModify<BitMode::Not>();     // not m.b
  case 0xeb: return instructionDirectRead<LD, Y>();                   // ldy dp
  case 0xec: return instructionAbsoluteRead<LD, Y>();                 // ldy abs
  case 0xed: return instructionComplementCarry();                     // cmc
  case 0xee: return instructionPull<Y>();                             // ply
  case 0xef: return instructionWait();                                // wai

  case 0xf0: return instructionBranch(r.p.z);                         // beq r
  case 0xf1: return instructionCallTable(15);                         // jst 15
  case 0xf2: return instructionAbsoluteBitSet<7, false>();            // clr dp.7
  case 0xf3: return instructionBranchBit<7, false>();                 // bbc dp.7,r
  case 0xf4: return instructionDirectIndexedRead<LD, A, X>();         // lda dp+X
  case 0xf5: return instructionAbsoluteIndexedRead<LD, X>();          // lda abs+X
  case 0xf6: return instructionAbsoluteIndexedRead<LD, Y>();          // lda abs+Y
  case 0xf7: return instructionIndirectIndexedRead<LD>();             // lda [dp]+Y
  case 0xf8: return instructionDirectRead<LD, X>();                   // ldx dp
  case 0xf9: return instructionDirectIndexedRead<LD, X, Y>();         // ldx dp+Y
  case 0xfa: return instructionDirectDirectWrite();                   // str dp,dp
  case 0xfb: return instructionDirectIndexedRead<LD, Y, X>();         // ldy dp+X
  case 0xfc: return instructionImpliedModify<INC, Y>();               // iny
  case 0xfd: return instructionTransfer<A, Y>();                      // tay
  case 0xfe: return instructionBranchNotYDecrement();                 // bne --Y,r
  case 0xff: return instructionStop();                                // stp
  }
  // clang-format on
}

}  // namespace Processor
