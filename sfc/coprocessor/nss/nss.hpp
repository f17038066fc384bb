// Nintendo Super System: the arcade boards' read-only port, which shows the cabinet's DIP switches.
#pragma once

#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct NSS {
  void setDip(uint16 switches) { dip = byte(switches, 0); }

  uint8 read(uint24, uint8) { return dip; }
  void write(uint24, uint8) {}

private:
  uint8 dip = 0;
};

inline NSS nss;

}  // namespace SuperFamicom
