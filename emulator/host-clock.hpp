// The host's wall clock, by which the cartridges' clocks count the time that they spend switched off.
#pragma once

#include "emulator/emulator.hpp"

namespace Emulator {

// Seconds since 1970 began (UTC); a host clock set before then reads as 1970.
uint64 hostTime();

// The seconds from an earlier host time until now: none if the host's clock has since been set back past it.
uint64 secondsSince(uint64 then);

}  // namespace Emulator
