// The S-DSP's interpolation ROM: the rising half of a bell-shaped curve four samples wide, in 256 steps a
// sample. The four weights of any one position add up to 2048, give or take their rounding.
#pragma once

#include <array>

#include "kesl/primitives.hpp"

namespace SuperFamicom {

extern const std::array<kesl::int16, 512> GaussianTable;

}  // namespace SuperFamicom
