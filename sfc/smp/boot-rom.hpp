// The sound processor's boot program: 64 bytes at FFC0, through which the S-CPU uploads a sound program.
// It is our own work, written to the protocol that games expect. The front end serves it as "ipl.rom".
#pragma once

#include <array>

#include "kesl/primitives.hpp"

namespace SuperFamicom {

extern const std::array<kesl::uint8, 64> bootROM;

}  // namespace SuperFamicom
