#include <algorithm>

#include "emulator/platform.hpp"
#include "gb/cpu/cpu.hpp"
#include "gb/ppu/ppu.hpp"
#include "gb/system/system.hpp"

namespace GameBoy {

namespace {

constexpr uint BytesPerBurst = 16;

bool inWorkRAM(uint16 address) { return address >= 0xc000 && address <= 0xfdff; }

// Four inputs as the bits of a nibble, the first of them highest.
uint pollLines(const uint (&inputs)[4]) {
  uint lines = 0;
  for (uint input : inputs) {
    bool pressed = system.isSuperGameBoy() ? superGameBoy->inputPoll(0, 0, input)
                                           : Emulator::platform->inputPoll(0, 0, input);
    lines = lines << 1 | pressed;
  }
  return lines;
}

}  // namespace

uint CPU::wramAddress(uint16 address) const {
  uint bank = bit(address, 12) ? std::max<uint>(status.wramBank, 1) : 0;
  return bank << 12 | (address & 0x0fff);
}

void CPU::joypPoll() {
  uint buttons = pollLines({Input::Start, Input::Select, Input::B, Input::A});
  uint pad = pollLines({Input::Down, Input::Up, Input::Left, Input::Right});
  if (!system.isSuperGameBoy()) {
    // The handheld's pad is a rocker: it cannot press opposite directions at once.
    if (bit(pad, 2)) setBit(pad, 3, false);
    if (bit(pad, 1)) setBit(pad, 0, false);
  }

  status.joyp = 0x0f;
  if (!status.p15) status.joyp &= ~buttons;
  if (!status.p14) status.joyp &= ~pad;
  if (status.p15 && status.p14) status.joyp -= status.mltReq;
  if (status.joyp != 0x0f) raise(Interrupt::Joypad);
}

uint8 CPU::readIO(uint16 address) {
  if (inWorkRAM(address)) return wram[wramAddress(address)];
  if (inHighRAM(address)) return hram[address & 0x7f];

  switch (address) {
  case 0xff00:  // JOYP
    joypPoll();
    return 0xc0 | status.p15 << 5 | status.p14 << 4 | status.joyp;
  case 0xff01: return 0x00;                                                    // SB
  case 0xff02: return status.serialTransfer << 7 | 0x7e | status.serialClock;  // SC
  case 0xff04: return byte(status.div, 1);                                     // DIV
  case 0xff05: return status.tima;
  case 0xff06: return status.tma;
  case 0xff07: return 0xf8 | status.timerEnable << 2 | status.timerClock;  // TAC
  case 0xff0f: return 0xe0 | status.interruptRequest;                      // IF
  case 0xff4d: return status.speedDouble << 7;                             // KEY1
  case 0xff55:                                                             // HDMA5
    return status.dmaCompleted << 7 | ((status.dmaLength / BytesPerBurst - 1) & 0x7f);
  case 0xff56: return 0x02;  // RP: no infrared light is received
  case 0xff6c: return 0xfe | status.ff6c;
  case 0xff70: return status.wramBank;  // SVBK
  case 0xff72: return status.ff72;
  case 0xff73: return status.ff73;
  case 0xff74: return status.ff74;
  case 0xff75: return 0x8f | status.ff75;
  case 0xffff: return 0xe0 | status.interruptEnable;  // IE
  default: return 0xff;
  }
}

void CPU::writeIO(uint16 address, uint8 data) {
  if (inWorkRAM(address)) wram[wramAddress(address)] = data;
  if (inHighRAM(address)) hram[address & 0x7f] = data;

  switch (address) {
  case 0xff00:  // JOYP
    status.p15 = bit(data, 5);
    status.p14 = bit(data, 4);
    if (system.isSuperGameBoy()) superGameBoy->joypWrite(status.p15, status.p14);
    break;
  case 0xff01: status.serialData = data; break;  // SB
  case 0xff02:                                   // SC
    status.serialTransfer = bit(data, 7);
    status.serialClock = bit(data, 0);
    if (status.serialTransfer) status.serialBits = 8;
    break;
  case 0xff04:  // DIV
  case 0xff05:  // TIMA
  case 0xff06:  // TMA
  case 0xff07:  // TAC
    writeTimer(address, data);
    break;
  case 0xff0f: status.interruptRequest = data; break;             // IF
  case 0xff4d: status.speedSwitch = bit(data, 0); break;          // KEY1
  case 0xff51: setByte(status.dmaSource, 1, data); break;         // HDMA1
  case 0xff52: setByte(status.dmaSource, 0, data & 0xf0); break;  // HDMA2
  case 0xff53: setByte(status.dmaTarget, 1, data); break;         // HDMA3
  case 0xff54: setByte(status.dmaTarget, 0, data & 0xf0); break;  // HDMA4
  case 0xff55: startDMA(data); break;                             // HDMA5
  case 0xff6c: status.ff6c = data & 0x01; break;
  case 0xff70: status.wramBank = data; break;  // SVBK
  case 0xff72: status.ff72 = data; break;
  case 0xff73: status.ff73 = data; break;
  case 0xff74: status.ff74 = data; break;
  case 0xff75: status.ff75 = data & 0x70; break;
  case 0xffff: status.interruptEnable = data; break;  // IE
  }
}

// Bit 7 leaves the bursts to the horizontal blanks; without it the processor waits for all of them now.
void CPU::startDMA(uint8 data) {
  status.dmaMode = bit(data, 7);
  status.dmaLength = (bits(data, 0, 6) + 1) * BytesPerBurst;
  status.dmaCompleted = !status.dmaMode;
  if (status.dmaMode) return;
  for (; status.dmaLength; status.dmaLength -= BytesPerBurst) {
    for (uint count = 0; count < BytesPerBurst; count++) transferDMA();
    step(8 << status.speedDouble);
    catchUp(ppu);
  }
}

// This runs on the PPU's thread, at an event: the processor is held where it stands, and plans anew after.
void CPU::hblank() {
  if (!status.dmaMode || !status.dmaLength || ppu.line() >= PPU::Height) return;
  for (uint count = 0; count < BytesPerBurst; count++) {
    transferDMA();
    status.dmaLength--;
  }
  for (uint clocks = 8 << status.speedDouble; clocks; clocks--) advance(1);
}

void CPU::transferDMA() {
  uint8 data = readDMA(status.dmaSource++);
  writeDMA(status.dmaTarget++, data);
}

// The DMA reads from the cartridge and work RAM only.
uint8 CPU::readDMA(uint16 address) {
  bool reachable = address < 0x8000 || (address >= 0xa000 && address < 0xe000);
  return reachable ? bus.read(address) : 0xff;
}

void CPU::writeDMA(uint16 address, uint8 data) { bus.write(0x8000 | (address & 0x1fff), data); }

}  // namespace GameBoy
