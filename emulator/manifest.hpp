// A manifest comes with a download, so its names and sizes are not trusted.
#pragma once

#include "emulator/emulator.hpp"
#include "kesl/string.hpp"
#include "kesl/vfs.hpp"

namespace Emulator::Manifest {

constexpr uint LargestMemory = 16 << 20;  // all that 24 address lines can reach
constexpr uint LargestText = 4 << 20;     // room for a line on each of the MSU1's 65,536 tracks

// The text of a manifest's file; none if it is larger than that.
string read(vfs::file& file);

// However a manifest spells the way to a file, these are the same for the same file.
string plainName(string name);

// Whether a save must keep off the file of this name, because it is or may be part of the game itself.
bool protects(const string& manifest, const string& fileName);

}  // namespace Emulator::Manifest
