/*
 * Sets the GSU's registers to their power-on values, and passes its state through a serializer in
 * a form that serves saving and loading alike.
 */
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
  prefix = {};
}

// The prefix's bits go with SFR, and the registers that it selects as whole numbers.
void GSU::serialize(serializer& s) {
  uint16 status = sfr.word(prefix);
  uint source = prefix.source;
  uint destination = prefix.destination;
  s(pipeline, ramAddress, r, status, pbr, rombr, rambr, cbr, scbr, scmr, colr, por, bramr, vcr, cfgr, clsr);
  s(romBufferClocks, romBufferData, ramBufferClocks, ramBufferAddress, ramBufferData);
  s(source, destination, cache, pixelCache);
  // Copied back from the locals, which a load has replaced; the masks keep both register numbers
  // within 0-15.
  sfr.assign(status, prefix);
  prefix.source = source & 15;
  prefix.destination = destination & 15;
  cbr &= CacheBaseMask;
  // Must follow the transfer, so that it works on the loaded cache.
  for (uint line = 0; line < cache.Lines; line++) findPrefixRuns(line);
}

}  // namespace Processor
