#include "processor/upd96050/upd96050.hpp"

#include <bit>

namespace Processor {

void uPD96050::power() {
  regs = {};
  regs.pc.resize(std::countr_zero(programWords()));
  regs.rp.resize(std::countr_zero(dataROMWords()));
  regs.dp.resize(std::countr_zero(dataRAMWords()));
  flagA = flagB = {};
}

uint8 uPD96050::readDR() { return byte(regs.dr, nextHostByte()); }

void uPD96050::writeDR(uint8 data) { setByte(regs.dr, nextHostByte(), data); }

// Which byte of `dr` the host's access moves. The last byte of a transfer answers the request.
uint uPD96050::nextHostByte() {
  Status& sr = regs.sr;
  if (sr.drc) {
    sr.rqm = false;
    return 0;
  }
  if (!sr.drs) {
    sr.drs = true;
    return 0;
  }
  sr.rqm = sr.drs = false;
  return 1;
}

uint16 uPD96050::Status::value() const {
  return rqm << 15 | usf1 << 14 | usf0 << 13 | (drs && !drc) << 12 | dma << 11 | drc << 10 | soc << 9 |
         sic << 8 | ei << 7 | p1 << 1 | p0 << 0;
}

// RQM and DRS belong to the host port, and keep what they read as.
void uPD96050::Status::assign(uint16 data) {
  drs = drs && !drc;
  p0 = bit(data, 0);
  p1 = bit(data, 1);
  ei = bit(data, 7);
  sic = bit(data, 8);
  soc = bit(data, 9);
  drc = bit(data, 10);
  dma = bit(data, 11);
  usf0 = bit(data, 13);
  usf1 = bit(data, 14);
}

}  // namespace Processor
