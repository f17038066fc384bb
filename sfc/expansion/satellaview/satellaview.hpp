// Satellaview: the satellite-data receiver on the expansion port, at 2188-219F of the B bus.
// The broadcasts have ended, so all that it ever receives is the time of day, taken from the host.
#pragma once

#include <array>
#include <ctime>

#include "sfc/expansion/expansion.hpp"

namespace SuperFamicom {

struct Satellaview final : Expansion {
  Satellaview();
  ~Satellaview() override;

  uint8 read(uint24 address, uint8 data);
  void write(uint24 address, uint8 data);
  void serialize(serializer& s) override;

private:
  static constexpr uint FirstRegister = 0x2188;
  static constexpr uint TimePacketSize = 18;

  uint8& reg(uint16 address) { return registers[address - FirstRegister]; }
  uint8 readTimePacket();

  std::array<uint8, 24> registers{};
  uint timeStep = 0;
  std::tm time{};  // as it was when the packet began
};

}  // namespace SuperFamicom
