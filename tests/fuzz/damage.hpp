// What a faulty disk, a careless editor or an attacker does to a player's files.
#pragma once

#include <string>

#include "tests/fuzz/dice.hpp"

namespace Tests::Fuzz {

// Sizes, rates, maps and names that no board has. Some names lead to `elsewhere`, a file outside the folder.
std::string spoilManifest(Dice& dice, const std::string& manifest, const std::string& elsewhere);

// Changes some bytes, and perhaps the length.
void spoilFile(Dice& dice, Bytes& file);

// Keeps the length and the header. `other` is another state of the same game.
Bytes spoilState(Dice& dice, Bytes state, const Bytes& other);

}  // namespace Tests::Fuzz
