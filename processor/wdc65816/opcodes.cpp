#include "processor/wdc65816/addressing.hpp"
#include "processor/wdc65816/instructions.hpp"

namespace Processor {

// There is one map for each pair of widths. Emulation mode needs none of its own: it holds P.M and P.X set.
void WDC65816::instruction() {
  uint8 opcode = fetch();
  withWidths([&]<typename MWord, typename XWord>(MWord, XWord) { execute<MWord, XWord>(opcode); });
}

template <typename MWord, typename XWord>
void WDC65816::instruction() {
  execute<MWord, XWord>(fetch());
}

template <typename MWord, typename XWord>
void WDC65816::execute(uint8 opcode) {
  using enum Mode;
  constexpr Register A = &Registers::a, X = &Registers::x, Y = &Registers::y;
  constexpr Register Z = &Registers::z, S = &Registers::s, D = &Registers::d;

  constexpr auto ADC = &WDC65816::algorithmADC<MWord>;
  constexpr auto AND = &WDC65816::algorithmAND<MWord>;
  constexpr auto ASL = &WDC65816::algorithmASL<MWord>;
  constexpr auto BIT = &WDC65816::algorithmBIT<MWord>;
  constexpr auto BITImmediate = &WDC65816::algorithmBITImmediate<MWord>;
  constexpr auto CMP = &WDC65816::algorithmCMP<MWord>;
  constexpr auto CPX = &WDC65816::algorithmCPX<XWord>;
  constexpr auto CPY = &WDC65816::algorithmCPY<XWord>;
  constexpr auto DEC = &WDC65816::algorithmDEC<MWord>;
  constexpr auto EOR = &WDC65816::algorithmEOR<MWord>;
  constexpr auto INC = &WDC65816::algorithmINC<MWord>;
  constexpr auto LDA = &WDC65816::algorithmLDA<MWord>;
  constexpr auto LDX = &WDC65816::algorithmLDX<XWord>;
  constexpr auto LDY = &WDC65816::algorithmLDY<XWord>;
  constexpr auto LSR = &WDC65816::algorithmLSR<MWord>;
  constexpr auto ORA = &WDC65816::algorithmORA<MWord>;
  constexpr auto ROL = &WDC65816::algorithmROL<MWord>;
  constexpr auto ROR = &WDC65816::algorithmROR<MWord>;
  constexpr auto SBC = &WDC65816::algorithmSBC<MWord>;
  constexpr auto TRB = &WDC65816::algorithmTRB<MWord>;
  constexpr auto TSB = &WDC65816::algorithmTSB<MWord>;
  constexpr auto INX = &WDC65816::algorithmINC<XWord>;
  constexpr auto DEX = &WDC65816::algorithmDEC<XWord>;

  // clang-format off
  switch (opcode) {
  case 0x00: return instructionInterrupt(r.e ? 0xfffe : 0xffe6);           // BRK
  case 0x01: return instructionRead<MWord, ORA, IndexedIndirect>();        // ORA (d,x)
  case 0x02: return instructionInterrupt(r.e ? 0xfff4 : 0xffe4);           // COP
  case 0x03: return instructionRead<MWord, ORA, Stack>();                  // ORA d,s
  case 0x04: return instructionModify<MWord, TSB, Direct>();               // TSB d
  case 0x05: return instructionRead<MWord, ORA, Direct>();                 // ORA d
  case 0x06: return instructionModify<MWord, ASL, Direct>();               // ASL d
  case 0x07: return instructionRead<MWord, ORA, IndirectLong>();           // ORA [d]
  case 0x08: return instructionPush<uint8>(r.p);                           // PHP
  case 0x09: return instructionRead<MWord, ORA, Immediate>();              // ORA #
  case 0x0a: return instructionImpliedModify<MWord, ASL, A>();             // ASL A
  case 0x0b: return instructionPushD();                                    // PHD
  case 0x0c: return instructionModify<MWord, TSB, Bank>();                 // TSB a
  case 0x0d: return instructionRead<MWord, ORA, Bank>();                   // ORA a
  case 0x0e: return instructionModify<MWord, ASL, Bank>();                 // ASL a
  case 0x0f: return instructionRead<MWord, ORA, Long>();                   // ORA al
  case 0x10: return instructionBranch(!r.p.n);                             // BPL r
  case 0x11: return instructionRead<MWord, ORA, IndirectIndexed>();        // ORA (d),y
  case 0x12: return instructionRead<MWord, ORA, Indirect>();               // ORA (d)
  case 0x13: return instructionRead<MWord, ORA, IndirectStack>();          // ORA (d,s),y
  case 0x14: return instructionModify<MWord, TRB, Direct>();               // TRB d
  case 0x15: return instructionRead<MWord, ORA, DirectX>();                // ORA d,x
  case 0x16: return instructionModify<MWord, ASL, DirectX>();              // ASL d,x
  case 0x17: return instructionRead<MWord, ORA, IndirectLongY>();          // ORA [d],y
  case 0x18: return instructionClearFlag(r.p.c);                           // CLC
  case 0x19: return instructionRead<MWord, ORA, BankY>();                  // ORA a,y
  case 0x1a: return instructionImpliedModify<MWord, INC, A>();             // INC A
  case 0x1b: return instructionTransferCS();                               // TCS
  case 0x1c: return instructionModify<MWord, TRB, Bank>();                 // TRB a
  case 0x1d: return instructionRead<MWord, ORA, BankX>();                  // ORA a,x
  case 0x1e: return instructionModify<MWord, ASL, BankX>();                // ASL a,x
  case 0x1f: return instructionRead<MWord, ORA, LongX>();                  // ORA al,x
  case 0x20: return instructionCallShort();                                // JSR a
  case 0x21: return instructionRead<MWord, AND, IndexedIndirect>();        // AND (d,x)
  case 0x22: return instructionCallLong();                                 // JSL al
  case 0x23: return instructionRead<MWord, AND, Stack>();                  // AND d,s
  case 0x24: return instructionRead<MWord, BIT, Direct>();                 // BIT d
  case 0x25: return instructionRead<MWord, AND, Direct>();                 // AND d
  case 0x26: return instructionModify<MWord, ROL, Direct>();               // ROL d
  case 0x27: return instructionRead<MWord, AND, IndirectLong>();           // AND [d]
  case 0x28: return instructionPullP();                                    // PLP
  case 0x29: return instructionRead<MWord, AND, Immediate>();              // AND #
  case 0x2a: return instructionImpliedModify<MWord, ROL, A>();             // ROL A
  case 0x2b: return instructionPullD();                                    // PLD
  case 0x2c: return instructionRead<MWord, BIT, Bank>();                   // BIT a
  case 0x2d: return instructionRead<MWord, AND, Bank>();                   // AND a
  case 0x2e: return instructionModify<MWord, ROL, Bank>();                 // ROL a
  case 0x2f: return instructionRead<MWord, AND, Long>();                   // AND al
  case 0x30: return instructionBranch(r.p.n);                              // BMI r
  case 0x31: return instructionRead<MWord, AND, IndirectIndexed>();        // AND (d),y
  case 0x32: return instructionRead<MWord, AND, Indirect>();               // AND (d)
  case 0x33: return instructionRead<MWord, AND, IndirectStack>();          // AND (d,s),y
  case 0x34: return instructionRead<MWord, BIT, DirectX>();                // BIT d,x
  case 0x35: return instructionRead<MWord, AND, DirectX>();                // AND d,x
  case 0x36: return instructionModify<MWord, ROL, DirectX>();              // ROL d,x
  case 0x37: return instructionRead<MWord, AND, IndirectLongY>();          // AND [d],y
  case 0x38: return instructionSetFlag(r.p.c);                             // SEC
  case 0x39: return instructionRead<MWord, AND, BankY>();                  // AND a,y
  case 0x3a: return instructionImpliedModify<MWord, DEC, A>();             // DEC A
  case 0x3b: return instructionTransfer<uint16, S, A>();                   // TSC
  case 0x3c: return instructionRead<MWord, BIT, BankX>();                  // BIT a,x
  case 0x3d: return instructionRead<MWord, AND, BankX>();                  // AND a,x
  case 0x3e: return instructionModify<MWord, ROL, BankX>();                // ROL a,x
  case 0x3f: return instructionRead<MWord, AND, LongX>();                  // AND al,x
  case 0x40: return instructionReturnInterrupt();                          // RTI
  case 0x41: return instructionRead<MWord, EOR, IndexedIndirect>();        // EOR (d,x)
  case 0x42: return instructionPrefix();                                   // WDM
  case 0x43: return instructionRead<MWord, EOR, Stack>();                  // EOR d,s
  case 0x44: return instructionBlockMove<XWord>(-1);                       // MVP
  case 0x45: return instructionRead<MWord, EOR, Direct>();                 // EOR d
  case 0x46: return instructionModify<MWord, LSR, Direct>();               // LSR d
  case 0x47: return instructionRead<MWord, EOR, IndirectLong>();           // EOR [d]
  case 0x48: return instructionPush<MWord>(r.a);                           // PHA
  case 0x49: return instructionRead<MWord, EOR, Immediate>();              // EOR #
  case 0x4a: return instructionImpliedModify<MWord, LSR, A>();             // LSR A
  case 0x4b: return instructionPush<uint8>(byte(r.pc, 2));                 // PHK
  case 0x4c: return instructionJumpShort();                                // JMP a
  case 0x4d: return instructionRead<MWord, EOR, Bank>();                   // EOR a
  case 0x4e: return instructionModify<MWord, LSR, Bank>();                 // LSR a
  case 0x4f: return instructionRead<MWord, EOR, Long>();                   // EOR al
  case 0x50: return instructionBranch(!r.p.v);                             // BVC r
  case 0x51: return instructionRead<MWord, EOR, IndirectIndexed>();        // EOR (d),y
  case 0x52: return instructionRead<MWord, EOR, Indirect>();               // EOR (d)
  case 0x53: return instructionRead<MWord, EOR, IndirectStack>();          // EOR (d,s),y
  case 0x54: return instructionBlockMove<XWord>(+1);                       // MVN
  case 0x55: return instructionRead<MWord, EOR, DirectX>();                // EOR d,x
  case 0x56: return instructionModify<MWord, LSR, DirectX>();              // LSR d,x
  case 0x57: return instructionRead<MWord, EOR, IndirectLongY>();          // EOR [d],y
  case 0x58: return instructionClearFlag(r.p.i);                           // CLI
  case 0x59: return instructionRead<MWord, EOR, BankY>();                  // EOR a,y
  case 0x5a: return instructionPush<XWord>(r.y);                           // PHY
  case 0x5b: return instructionTransfer<uint16, A, D>();                   // TCD
  case 0x5c: return instructionJumpLong();                                 // JML al
  case 0x5d: return instructionRead<MWord, EOR, BankX>();                  // EOR a,x
  case 0x5e: return instructionModify<MWord, LSR, BankX>();                // LSR a,x
  case 0x5f: return instructionRead<MWord, EOR, LongX>();                  // EOR al,x
  case 0x60: return instructionReturnShort();                              // RTS
  case 0x61: return instructionRead<MWord, ADC, IndexedIndirect>();        // ADC (d,x)
  case 0x62: return instructionPushEffectiveRelativeAddress();             // PER
  case 0x63: return instructionRead<MWord, ADC, Stack>();                  // ADC d,s
  case 0x64: return instructionWrite<MWord, Z, Direct>();                  // STZ d
  case 0x65: return instructionRead<MWord, ADC, Direct>();                 // ADC d
  case 0x66: return instructionModify<MWord, ROR, Direct>();               // ROR d
  case 0x67: return instructionRead<MWord, ADC, IndirectLong>();           // ADC [d]
  case 0x68: return instructionPull<MWord, A>();                           // PLA
  case 0x69: return instructionRead<MWord, ADC, Immediate>();              // ADC #
  case 0x6a: return instructionImpliedModify<MWord, ROR, A>();             // ROR A
  case 0x6b: return instructionReturnLong();                               // RTL
  case 0x6c: return instructionJumpIndirect();                             // JMP (a)
  case 0x6d: return instructionRead<MWord, ADC, Bank>();                   // ADC a
  case 0x6e: return instructionModify<MWord, ROR, Bank>();                 // ROR a
  case 0x6f: return instructionRead<MWord, ADC, Long>();                   // ADC al
  case 0x70: return instructionBranch(r.p.v);                              // BVS r
  case 0x71: return instructionRead<MWord, ADC, IndirectIndexed>();        // ADC (d),y
  case 0x72: return instructionRead<MWord, ADC, Indirect>();               // ADC (d)
  case 0x73: return instructionRead<MWord, ADC, IndirectStack>();          // ADC (d,s),y
  case 0x74: return instructionWrite<MWord, Z, DirectX>();                 // STZ d,x
  case 0x75: return instructionRead<MWord, ADC, DirectX>();                // ADC d,x
  case 0x76: return instructionModify<MWord, ROR, DirectX>();              // ROR d,x
  case 0x77: return instructionRead<MWord, ADC, IndirectLongY>();          // ADC [d],y
  case 0x78: return instructionSetFlag(r.p.i);                             // SEI
  case 0x79: return instructionRead<MWord, ADC, BankY>();                  // ADC a,y
  case 0x7a: return instructionPull<XWord, Y>();                           // PLY
  case 0x7b: return instructionTransfer<uint16, D, A>();                   // TDC
  case 0x7c: return instructionJumpIndexedIndirect();                      // JMP (a,x)
  case 0x7d: return instructionRead<MWord, ADC, BankX>();                  // ADC a,x
  case 0x7e: return instructionModify<MWord, ROR, BankX>();                // ROR a,x
  case 0x7f: return instructionRead<MWord, ADC, LongX>();                  // ADC al,x
  case 0x80: return instructionBranch(true);                               // BRA r
  case 0x81: return instructionWrite<MWord, A, IndexedIndirect>();         // STA (d,x)
  case 0x82: return instructionBranchLong();                               // BRL rl
  case 0x83: return instructionWrite<MWord, A, Stack>();                   // STA d,s
  case 0x84: return instructionWrite<XWord, Y, Direct>();                  // STY d
  case 0x85: return instructionWrite<MWord, A, Direct>();                  // STA d
  case 0x86: return instructionWrite<XWord, X, Direct>();                  // STX d
  case 0x87: return instructionWrite<MWord, A, IndirectLong>();            // STA [d]
  case 0x88: return instructionImpliedModify<XWord, DEX, Y>();             // DEY
  case 0x89: return instructionRead<MWord, BITImmediate, Immediate>();     // BIT #
  case 0x8a: return instructionTransfer<MWord, X, A>();                    // TXA
  case 0x8b: return instructionPush<uint8>(r.b);                           // PHB
  case 0x8c: return instructionWrite<XWord, Y, Bank>();                    // STY a
  case 0x8d: return instructionWrite<MWord, A, Bank>();                    // STA a
  case 0x8e: return instructionWrite<XWord, X, Bank>();                    // STX a
  case 0x8f: return instructionWrite<MWord, A, Long>();                    // STA al
  case 0x90: return instructionBranch(!r.p.c);                             // BCC r
  case 0x91: return instructionWrite<MWord, A, IndirectIndexed>();         // STA (d),y
  case 0x92: return instructionWrite<MWord, A, Indirect>();                // STA (d)
  case 0x93: return instructionWrite<MWord, A, IndirectStack>();           // STA (d,s),y
  case 0x94: return instructionWrite<XWord, Y, DirectX>();                 // STY d,x
  case 0x95: return instructionWrite<MWord, A, DirectX>();                 // STA d,x
  case 0x96: return instructionWrite<XWord, X, DirectY>();                 // STX d,y
  case 0x97: return instructionWrite<MWord, A, IndirectLongY>();           // STA [d],y
  case 0x98: return instructionTransfer<MWord, Y, A>();                    // TYA
  case 0x99: return instructionWrite<MWord, A, BankY>();                   // STA a,y
  case 0x9a: return instructionTransferXS();                               // TXS
  case 0x9b: return instructionTransfer<XWord, X, Y>();                    // TXY
  case 0x9c: return instructionWrite<MWord, Z, Bank>();                    // STZ a
  case 0x9d: return instructionWrite<MWord, A, BankX>();                   // STA a,x
  case 0x9e: return instructionWrite<MWord, Z, BankX>();                   // STZ a,x
  case 0x9f: return instructionWrite<MWord, A, LongX>();                   // STA al,x
  case 0xa0: return instructionRead<XWord, LDY, Immediate>();              // LDY #
  case 0xa1: return instructionRead<MWord, LDA, IndexedIndirect>();        // LDA (d,x)
  case 0xa2: return instructionRead<XWord, LDX, Immediate>();              // LDX #
  case 0xa3: return instructionRead<MWord, LDA, Stack>();                  // LDA d,s
  case 0xa4: return instructionRead<XWord, LDY, Direct>();                 // LDY d
  case 0xa5: return instructionRead<MWord, LDA, Direct>();                 // LDA d
  case 0xa6: return instructionRead<XWord, LDX, Direct>();                 // LDX d
  case 0xa7: return instructionRead<MWord, LDA, IndirectLong>();           // LDA [d]
  case 0xa8: return instructionTransfer<XWord, A, Y>();                    // TAY
  case 0xa9: return instructionRead<MWord, LDA, Immediate>();              // LDA #
  case 0xaa: return instructionTransfer<XWord, A, X>();                    // TAX
  case 0xab: return instructionPullB();                                    // PLB
  case 0xac: return instructionRead<XWord, LDY, Bank>();                   // LDY a
  case 0xad: return instructionRead<MWord, LDA, Bank>();                   // LDA a
  case 0xae: return instructionRead<XWord, LDX, Bank>();                   // LDX a
  case 0xaf: return instructionRead<MWord, LDA, Long>();                   // LDA al
  case 0xb0: return instructionBranch(r.p.c);                              // BCS r
  case 0xb1: return instructionRead<MWord, LDA, IndirectIndexed>();        // LDA (d),y
  case 0xb2: return instructionRead<MWord, LDA, Indirect>();               // LDA (d)
  case 0xb3: return instructionRead<MWord, LDA, IndirectStack>();          // LDA (d,s),y
  case 0xb4: return instructionRead<XWord, LDY, DirectX>();                // LDY d,x
  case 0xb5: return instructionRead<MWord, LDA, DirectX>();                // LDA d,x
  case 0xb6: return instructionRead<XWord, LDX, DirectY>();                // LDX d,y
  case 0xb7: return instructionRead<MWord, LDA, IndirectLongY>();          // LDA [d],y
  case 0xb8: return instructionClearFlag(r.p.v);                           // CLV
  case 0xb9: return instructionRead<MWord, LDA, BankY>();                  // LDA a,y
  case 0xba: return instructionTransfer<XWord, S, X>();                    // TSX
  case 0xbb: return instructionTransfer<XWord, Y, X>();                    // TYX
  case 0xbc: return instructionRead<XWord, LDY, BankX>();                  // LDY a,x
  case 0xbd: return instructionRead<MWord, LDA, BankX>();                  // LDA a,x
  case 0xbe: return instructionRead<XWord, LDX, BankY>();                  // LDX a,y
  case 0xbf: return instructionRead<MWord, LDA, LongX>();                  // LDA al,x
  case 0xc0: return instructionRead<XWord, CPY, Immediate>();              // CPY #
  case 0xc1: return instructionRead<MWord, CMP, IndexedIndirect>();        // CMP (d,x)
  case 0xc2: return instructionResetP();                                   // REP #
  case 0xc3: return instructionRead<MWord, CMP, Stack>();                  // CMP d,s
  case 0xc4: return instructionRead<XWord, CPY, Direct>();                 // CPY d
  case 0xc5: return instructionRead<MWord, CMP, Direct>();                 // CMP d
  case 0xc6: return instructionModify<MWord, DEC, Direct>();               // DEC d
  case 0xc7: return instructionRead<MWord, CMP, IndirectLong>();           // CMP [d]
  case 0xc8: return instructionImpliedModify<XWord, INX, Y>();             // INY
  case 0xc9: return instructionRead<MWord, CMP, Immediate>();              // CMP #
  case 0xca: return instructionImpliedModify<XWord, DEX, X>();             // DEX
  case 0xcb: return instructionWait();                                     // WAI
  case 0xcc: return instructionRead<XWord, CPY, Bank>();                   // CPY a
  case 0xcd: return instructionRead<MWord, CMP, Bank>();                   // CMP a
  case 0xce: return instructionModify<MWord, DEC, Bank>();                 // DEC a
  case 0xcf: return instructionRead<MWord, CMP, Long>();                   // CMP al
  case 0xd0: return instructionBranch(!r.p.z);                             // BNE r
  case 0xd1: return instructionRead<MWord, CMP, IndirectIndexed>();        // CMP (d),y
  case 0xd2: return instructionRead<MWord, CMP, Indirect>();               // CMP (d)
  case 0xd3: return instructionRead<MWord, CMP, IndirectStack>();          // CMP (d,s),y
  case 0xd4: return instructionPushEffectiveIndirectAddress();             // PEI
  case 0xd5: return instructionRead<MWord, CMP, DirectX>();                // CMP d,x
  case 0xd6: return instructionModify<MWord, DEC, DirectX>();              // DEC d,x
  case 0xd7: return instructionRead<MWord, CMP, IndirectLongY>();          // CMP [d],y
  case 0xd8: return instructionClearFlag(r.p.d);                           // CLD
  case 0xd9: return instructionRead<MWord, CMP, BankY>();                  // CMP a,y
  case 0xda: return instructionPush<XWord>(r.x);                           // PHX
  case 0xdb: return instructionStop();                                     // STP
  case 0xdc: return instructionJumpIndirectLong();                         // JML [a]
  case 0xdd: return instructionRead<MWord, CMP, BankX>();                  // CMP a,x
  case 0xde: return instructionModify<MWord, DEC, BankX>();                // DEC a,x
  case 0xdf: return instructionRead<MWord, CMP, LongX>();                  // CMP al,x
  case 0xe0: return instructionRead<XWord, CPX, Immediate>();              // CPX #
  case 0xe1: return instructionRead<MWord, SBC, IndexedIndirect>();        // SBC (d,x)
  case 0xe2: return instructionSetP();                                     // SEP #
  case 0xe3: return instructionRead<MWord, SBC, Stack>();                  // SBC d,s
  case 0xe4: return instructionRead<XWord, CPX, Direct>();                 // CPX d
  case 0xe5: return instructionRead<MWord, SBC, Direct>();                 // SBC d
  case 0xe6: return instructionModify<MWord, INC, Direct>();               // INC d
  case 0xe7: return instructionRead<MWord, SBC, IndirectLong>();           // SBC [d]
  case 0xe8: return instructionImpliedModify<XWord, INX, X>();             // INX
  case 0xe9: return instructionRead<MWord, SBC, Immediate>();              // SBC #
  case 0xea: return instructionNoOperation();                              // NOP
  case 0xeb: return instructionExchangeBA();                               // XBA
  case 0xec: return instructionRead<XWord, CPX, Bank>();                   // CPX a
  case 0xed: return instructionRead<MWord, SBC, Bank>();                   // SBC a
  case 0xee: return instructionModify<MWord, INC, Bank>();                 // INC a
  case 0xef: return instructionRead<MWord, SBC, Long>();                   // SBC al
  case 0xf0: return instructionBranch(r.p.z);                              // BEQ r
  case 0xf1: return instructionRead<MWord, SBC, IndirectIndexed>();        // SBC (d),y
  case 0xf2: return instructionRead<MWord, SBC, Indirect>();               // SBC (d)
  case 0xf3: return instructionRead<MWord, SBC, IndirectStack>();          // SBC (d,s),y
  case 0xf4: return instructionPushEffectiveAddress();                     // PEA
  case 0xf5: return instructionRead<MWord, SBC, DirectX>();                // SBC d,x
  case 0xf6: return instructionModify<MWord, INC, DirectX>();              // INC d,x
  case 0xf7: return instructionRead<MWord, SBC, IndirectLongY>();          // SBC [d],y
  case 0xf8: return instructionSetFlag(r.p.d);                             // SED
  case 0xf9: return instructionRead<MWord, SBC, BankY>();                  // SBC a,y
  case 0xfa: return instructionPull<XWord, X>();                           // PLX
  case 0xfb: return instructionExchangeCE();                               // XCE
  case 0xfc: return instructionCallIndexedIndirect();                      // JSR (a,x)
  case 0xfd: return instructionRead<MWord, SBC, BankX>();                  // SBC a,x
  case 0xfe: return instructionModify<MWord, INC, BankX>();                // INC a,x
  case 0xff: return instructionRead<MWord, SBC, LongX>();                  // SBC al,x
  }
  // clang-format on
}

template void WDC65816::instruction<uint8, uint8>();
template void WDC65816::instruction<uint8, uint16>();
template void WDC65816::instruction<uint16, uint8>();
template void WDC65816::instruction<uint16, uint16>();

}  // namespace Processor
