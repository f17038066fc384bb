#include "processor/gsu/gsu.hpp"

namespace Processor {

void GSU::power() {
  pipeline = NOP;
  ramAddress = 0;
  for (GsuRegister& general : r) {
    general = 0;
    general.modified = false;
  }
  sfr = {};
  pbr = 0;
  rombr = 0;
  rambr = 0;
  cbr = 0;
  scbr = 0;
  scmr = {};
  colr = 0;
  por = {};
  bramr = false;
  vcr = Version;
  cfgr = {};
  clsr = false;
  source = destination = 0;
}

void GSU::serialize(serializer& s) {
  s(pipeline, ramAddress, r, sfr, pbr, rombr, rambr, cbr, scbr, scmr, colr, por, bramr, vcr, cfgr, clsr);
  s(romBufferClocks, romBufferData, ramBufferClocks, ramBufferAddress, ramBufferData);
  s(source, destination, cache, pixelCache);
  cbr &= CacheBaseMask;
  source &= 15;
  destination &= 15;
}

}  // namespace Processor
