// A save state: a header, then every unit's own block in a fixed order.
#include <algorithm>
#include <array>
#include <string_view>

#include "emulator/emulator.hpp"
#include "sfc/controller/controller.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/dsp/dsp.hpp"
#include "sfc/expansion/expansion.hpp"
#include "sfc/ppu/ppu.hpp"
#include "sfc/smp/smp.hpp"
#include "sfc/system/chips.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

namespace {

// Text in a field of fixed size, padded with zeros.
template <uint Size>
struct Field : std::array<char, Size> {
  Field(string_view text = "") : std::array<char, Size>{} {
    std::copy_n(text.data(), std::min(text.size(), Size), this->begin());
  }

  std::string_view text() const { return {this->begin(), std::ranges::find(*this, 0)}; }
};

struct Header {
  void serialize(serializer& s) { s(signature, version, hash, description); }

  Field<4> signature{"QRZ1"};
  Field<16> version{Emulator::SerializerVersion};
  Field<64> hash{cartridge.information.sha256};
  Field<512> description;
};

}  // namespace

void System::serializeInit() {
  serializer s;
  Header{}.serialize(s);
  serializeAll(s);
  _serializeSize = s.size();
}

serializer System::serialize() {
  if (!powered()) return {};
  serializer s{_serializeSize};
  Header{}.serialize(s);
  serializeAll(s);
  return s;
}

// The hash is not compared, so that a state outlives a patch to its game.
bool System::unserialize(serializer& s) {
  if (!loaded() || !s.loading() || s.capacity() - s.size() < _serializeSize) return false;
  Header ours, theirs;
  theirs.serialize(s);
  if (theirs.signature != ours.signature || theirs.version.text() != ours.version.text()) return false;
  power(false);
  serializeAll(s);
  return true;
}

void System::serializeAll(serializer& s) {
  s(random, cartridge, cpu, smp, ppu, dsp);
  forEachChip([&](auto& chip) {
    if constexpr (requires { chip.serialize(s); }) chip.serialize(s);
  });
  s(controllerPort1, controllerPort2, expansionPort);
}

}  // namespace SuperFamicom
