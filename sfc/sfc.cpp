/*
 * Defines the objects that sfc.hpp declares; Thread is bound to this very scheduler.
 */
#include "sfc/sfc.hpp"

namespace SuperFamicom {

Emulator::Scheduler scheduler;
Emulator::Random random;
Emulator::Cheat cheat;
Settings settings;

}  // namespace SuperFamicom
