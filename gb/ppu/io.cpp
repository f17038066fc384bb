#include "gb/cpu/cpu.hpp"
#include "gb/ppu/ppu.hpp"
#include "gb/system/system.hpp"

namespace GameBoy {

// While the picture unit reads video RAM and object memory, the processor finds them closed.
uint8 PPU::readIO(uint16 address) {
  if (inVRAM(address)) return vramClosed() ? 0xff : vram[vramAddress(address)];
  if (inOAM(address)) return oamClosed() ? 0xff : oam[byte(address, 0)];

  switch (address) {
  case 0xff40: return readLCDC();
  case 0xff41: return readSTAT();
  case 0xff42: return status.scy;
  case 0xff43: return status.scx;
  case 0xff44: return shownLine();
  case 0xff45: return status.lyc;
  case 0xff47: return bgp.read();
  case 0xff48: return obp[0].read();
  case 0xff49: return obp[1].read();
  case 0xff4a: return status.wy;
  case 0xff4b: return status.wx;
  case 0xff4f: return status.vramBank;                 // VBK
  case 0xff68: return backgroundPalettes.readIndex();  // BGPI
  case 0xff69: return backgroundPalettes.read();       // BGPD
  case 0xff6a: return objectPalettes.readIndex();      // OBPI
  case 0xff6b: return objectPalettes.read();           // OBPD
  default: return 0xff;
  }
}

void PPU::writeIO(uint16 address, uint8 data) {
  if (inVRAM(address) && !vramClosed()) vram[vramAddress(address)] = data;
  if (inOAM(address) && !oamClosed()) oam[byte(address, 0)] = data;

  switch (address) {
  case 0xff40: writeLCDC(data); break;
  case 0xff41: writeSTAT(data); break;
  case 0xff42: status.scy = data; break;
  case 0xff43: status.scx = data; break;
  case 0xff44: status.ly = 0; break;
  case 0xff45: status.lyc = data; break;
  case 0xff46: startDMA(data); break;  // DMA
  case 0xff47: bgp.write(data); break;
  case 0xff48: obp[0].write(data); break;
  case 0xff49: obp[1].write(data); break;
  case 0xff4a: status.wy = data; break;
  case 0xff4b: status.wx = data; break;
  case 0xff4f: status.vramBank = data; break;               // VBK
  case 0xff68: backgroundPalettes.writeIndex(data); break;  // BGPI
  case 0xff69: backgroundPalettes.write(data); break;       // BGPD
  case 0xff6a: objectPalettes.writeIndex(data); break;      // OBPI
  case 0xff6b: objectPalettes.write(data); break;           // OBPD
  }
}

uint8 PPU::readLCDC() const {
  return status.displayEnable << 7 | status.windowMapSelect << 6 | status.windowEnable << 5 |
         status.tileDataSelect << 4 | status.backgroundMapSelect << 3 | status.objectSize << 2 |
         status.objectEnable << 1 | status.backgroundEnable;
}

void PPU::writeLCDC(uint8 data) {
  // A blank frame ends at once.
  if (!status.displayEnable && bit(data, 7)) clocksLeft = 0;
  if (status.displayEnable && !bit(data, 7)) {
    // The line in progress is abandoned.
    status.mode = HorizontalBlank;
    status.ly = 0;
    status.lineClock = 0;
    phase = Phase::LineStart;
    clocksLeft = 0;
  }
  status.displayEnable = bit(data, 7);
  status.windowMapSelect = bit(data, 6);
  status.windowEnable = bit(data, 5);
  status.tileDataSelect = bit(data, 4);
  status.backgroundMapSelect = bit(data, 3);
  status.objectSize = bit(data, 2);
  status.objectEnable = bit(data, 1);
  status.backgroundEnable = bit(data, 0);
}

uint8 PPU::readSTAT() const {
  return status.interruptLYC << 6 | status.interruptOAM << 5 | status.interruptVblank << 4 |
         status.interruptHblank << 3 | (shownLine() == status.lyc) << 2 | status.mode;
}

// On the monochrome chips a write enables every source for an instant, and some games depend on it. The
// blanks and the match then raise the shared line, which interrupts only if it was low.
void PPU::writeSTAT(uint8 data) {
  bool glitch = !system.isGameBoyColor() && status.displayEnable && !status.statLine &&
                (status.mode == HorizontalBlank || status.mode == VerticalBlank || coincidence());
  status.interruptLYC = bit(data, 6);
  status.interruptOAM = bit(data, 5);
  status.interruptVblank = bit(data, 4);
  status.interruptHblank = bit(data, 3);
  if (!glitch) return;
  status.statLine = true;
  cpu.raise(CPU::Interrupt::Stat);
}

}  // namespace GameBoy
