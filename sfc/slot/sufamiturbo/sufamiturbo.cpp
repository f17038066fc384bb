/*
 * Defines both slots' cartridges, each with the slot id that unload() keeps.
 */
#include "sfc/slot/sufamiturbo/sufamiturbo.hpp"

namespace SuperFamicom {

SufamiTurboCartridge sufamiturboA{ID::SufamiTurboA};
SufamiTurboCartridge sufamiturboB{ID::SufamiTurboB};

}  // namespace SuperFamicom
