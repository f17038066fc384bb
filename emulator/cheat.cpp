/*
 * Parses cheat texts into a list of codes and looks up each read in it; where several codes apply,
 * list order decides.
 */
#include "emulator/cheat.hpp"

namespace Emulator {

void Cheat::append(uint address, uint data, maybe<uint> compare) {
  codes.append(Code{address, data, compare});
}

void Cheat::assign(const string_vector& list) {
  reset();
  for (const string& text : list) {
    for (string& code : text.split("+")) {
      // Both separators become a slash, so 7e0010=01?ff splits into 7e0010, 01 and ff: address,
      // compare, data.
      string_vector fields = code.transform("=?", "//").split("/");
      auto field = [&](uint index) { return uint(toHex(fields[index])); };
      if (fields.size() == 2) append(field(0), field(1));
      if (fields.size() == 3) append(field(0), field(2), field(1));
    }
  }
}

maybe<uint> Cheat::find(uint address, uint value) const {
  for (const Code& code : codes) {
    if (code.address == address && (!code.compare || code.compare.get() == value)) return code.data;
  }
  return {};
}

}  // namespace Emulator
