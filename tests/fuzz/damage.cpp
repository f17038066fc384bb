/*
 * Turns sound manifests, files and saved states into damaged ones, with a Dice behind every
 * choice. A manifest is split into lines, spoilt line by line and joined again; for most throws an
 * attribute of the line is picked first and then an unlikely value for it. Files and states are
 * changed byte by byte: a file may also change its length, whereas a state keeps its length and
 * its first 596 bytes.
 */
#include "tests/fuzz/damage.hpp"

#include <algorithm>
#include <sstream>

namespace Tests::Fuzz {

namespace {

using Lines = std::vector<std::string>;

std::string absurdNumber(Dice& dice) {
  if (dice.oneIn(3)) return std::to_string(dice.magnitude(24));
  return dice.oneOf(
      {"0",          "1",          "2",           "3",
       "0xff",       "0x101",      "0x7fff",      "0x8001",
       "0xffffff",   "0x1000000",  "0x1000001",   "0x7fffffff",
       "0x80000000", "0xffffffff", "0x100000000", "0xffffffffffffffff",
       "-1",         "",           "x",           "999999999999999999999999999999999999999999"});
}

std::string absurdAddress(Dice& dice) {
  std::string banks =
      dice.oneOf({"00", "00-ff", "00-3f,80-bf", "7e-7f", "c0-ff", "ff-00", "0-fffffffff", "", ",,-"});
  return banks +
         dice.oneOf({":0000-ffff", ":0000-1fff", ":2000-5fff", ":2100-21ff", ":4200-43ff", ":6000-7fff",
                     ":8000-ffff", ":ffff", ":ffff-0", ":0-ffffffff", ":1,3,5", ":", "", ":::"});
}

std::string absurdName(Dice& dice, const std::string& elsewhere) {
  std::string file = elsewhere.substr(elsewhere.rfind('/') + 1);
  return dice.oneOf<std::string>({elsewhere,
                                  "../" + file,
                                  "..\\" + file,
                                  "./../" + file,
                                  "x/../../" + file,
                                  "..",
                                  ".",
                                  "",
                                  "/",
                                  "program.rom",
                                  "./program.rom",
                                  "PROGRAM.ROM",
                                  "manifest.tml",
                                  ".//manifest.tml",
                                  "track-1.pcm",
                                  "save.ram",
                                  "rtc.ram",
                                  "no/such.ram",
                                  "%s%n",
                                  std::string(5000, 'n')});
}

// The new value goes to the end of the line, so setting address on `map address=00:8000-ffff
// mask=0x8000` leaves mask first. An attribute that ends the line has no space after it, and the
// count taken from npos then reaches to the end.
void setAttribute(std::string& line, const std::string& key, const std::string& value) {
  if (size_t start = line.find(" " + key + "="); start != line.npos) {
    line.erase(start, line.find(' ', start + 1) - start);
  }
  line += " " + key + "=" + value;
}

void spoilAttribute(Dice& dice, std::string& line, const std::string& elsewhere) {
  auto has = [&](const char* text) { return line.find(text) != line.npos; };
  if (has("address=") && dice.oneIn(2)) return setAttribute(line, "address", absurdAddress(dice));
  if (has("name=") && dice.oneIn(2)) return setAttribute(line, "name", absurdName(dice, elsewhere));
  if (has(" volatile") && dice.oneIn(2)) return void(line.erase(line.find(" volatile"), 9));
  if (has("model=") && dice.oneIn(2))
    return setAttribute(line, "model", dice.oneOf({"uPD7725", "uPD96050", "x"}));

  // A line with none of these attributes gains a size. The loop below overrides the first choice,
  // and the last key it finds wins.
  std::string key = has("address=") ? dice.oneOf({"size", "base", "mask"}) : "size";
  for (const char* own : {"frequency", "timer", "revision"}) {
    if (has(own)) key = own;
  }
  setAttribute(line, key, absurdNumber(dice));
}

void spoilLine(Dice& dice, Lines& lines, const std::string& elsewhere) {
  // Clearing empties a line without removing it, so `lines` never becomes empty and each throw has
  // a line to land on.
  auto line = lines.begin() + dice.below(lines.size());
  switch (dice.below(12)) {
  case 0: line->clear(); break;
  case 1: lines.insert(line, dice.magnitude(8), std::string(*line)); break;
  case 2: std::swap(*line, lines[dice.below(lines.size())]); break;
  default: spoilAttribute(dice, *line, elsewhere);
  }
}

}  // namespace

std::string spoilManifest(Dice& dice, const std::string& manifest, const std::string& elsewhere) {
  Lines lines;
  std::istringstream text(manifest);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  if (lines.empty()) return {};
  // Longer manifests get more rounds: 20 lines give 1 + 20 / 8 = 3, times 1 to 4, so 3 to 12
  // rounds, which may meet the same line.
  for (uint count = dice.magnitude(2) * (1 + lines.size() / 8); count--;) spoilLine(dice, lines, elsewhere);

  std::string spoilt;
  for (auto& line : lines) spoilt += line + "\n";
  return spoilt;
}

void spoilFile(Dice& dice, Bytes& file) {
  if (dice.oneIn(4)) std::ranges::fill(file, dice.edgyByte());
  // An empty file has no byte to change: below(0) gives 0, and file[0] would lie outside it.
  for (uint count = dice.magnitude(6); count-- && !file.empty();) {
    uint offset = dice.below(file.size());
    file[offset] = dice.edgyByte();
  }
  if (dice.oneIn(4)) file.resize(dice.oneIn(2) ? dice.magnitude(17) - 1 : dice.below(file.size()));
  if (dice.oneIn(4)) file.resize(file.size() + dice.magnitude(10));
}

// A state is nearly all RAM, and a given number of changes would hardly ever meet a register. So the damage
// has a density, from every byte to one in a thousand, and meets each small field as often. It falls on a
// part only, so that sound units get to drive damaged ones; short parts at the end are the cartridge's chips.
Bytes spoilState(Dice& dice, Bytes state, const Bytes& other) {
  constexpr uint HeaderSize = 596;
  // The state must be at least as long as the header, or the unsigned subtraction wraps.
  uint body = state.size() - HeaderSize;
  uint first = state.size() - (dice.oneIn(2) ? body : std::min(dice.magnitude(19), body));
  uint end = dice.oneIn(4) ? dice.between(first, state.size()) : state.size();
  uint spacing = dice.magnitude(11);
  bool splice = dice.oneIn(8), nudge = dice.oneIn(4);

  // With a spacing of 1 the gap is 0 and the fields lie end to end; with 2048 it is 0 to 2047
  // bytes.
  for (uint offset = first + dice.below(spacing); offset < end; offset += dice.below(spacing)) {
    uint8 value = dice.edgyByte();
    uint width = std::min(dice.oneOf({1u, 1u, 1u, 2u, 4u, 16u}), end - offset);
    if (nudge) {
      // A nudge moves the field's first byte by one, wrapping between 0x00 and 0xff, and steps
      // over the rest.
      state[offset] += dice.oneOf({-1, 1});
    } else if (splice) {
      // `other` must reach as far as `end`, as a state of the same size does.
      std::copy_n(&other[offset], width, &state[offset]);
    } else {
      std::fill_n(&state[offset], width, value);
    }
    offset += width;
  }
  return state;
}

}  // namespace Tests::Fuzz
