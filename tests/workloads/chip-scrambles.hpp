// Cartridges that use a chip at random: random accesses to its registers at random times and, where the chip
// has a processor, random firmware that now works and now waits.
#pragma once

#include <string>

#include "tools/host.hpp"

namespace Tests {

// Makes a cartridge of the image of script.s. The chip is dsp, st010, cx4, st018, spc7110 or sdd1.
Tools::Bytes scrambleChip(Tools::Bytes program, const std::string& chip, unsigned seed);

}  // namespace Tests
