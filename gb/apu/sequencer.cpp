#include "gb/apu/apu.hpp"
#include "gb/system/system.hpp"

namespace GameBoy {

void APU::Sequencer::run() {
  if (!enable) {
    center = left = right = 0;
    return;
  }

  // A converter's level 0 is its lowest voltage, not its middle: silence is a constant negative level.
  const int outputs[] = {apu.square1.output, apu.square2.output, apu.wave.output, apu.noise.output};
  auto mix = [&](uint channels, int volume) {
    int sum = 0;
    for (uint index = 0; index < 4; index++) sum += bit(channels, index) ? outputs[index] : 0;
    return (sum * 512 - 16384) * (volume + 1) / 16;
  };
  center = mix(0b1111, 7);
  left = mix(routing >> 4, leftVolume);
  right = mix(routing, rightVolume);
}

uint8 APU::Sequencer::read(uint16 address) const {
  switch (address) {
  case 0xff24: return leftEnable << 7 | leftVolume << 4 | rightEnable << 3 | rightVolume;  // NR50
  case 0xff25: return routing;                                                             // NR51
  case 0xff26:                                                                             // NR52
    return enable << 7 | 0x70 | apu.noise.enable << 3 | apu.wave.enable << 2 | apu.square2.enable << 1 |
           apu.square1.enable;
  default: return 0xff;
  }
}

void APU::Sequencer::write(uint16 address, uint8 data) {
  switch (address) {
  case 0xff24:  // NR50
    leftEnable = bit(data, 7);
    leftVolume = bits(data, 4, 6);
    rightEnable = bit(data, 3);
    rightVolume = bits(data, 0, 2);
    break;
  case 0xff25: routing = data; break;             // NR51
  case 0xff26: switchPower(bit(data, 7)); break;  // NR52
  }
}

void APU::Sequencer::switchPower(bool on) {
  if (on == enable) return;
  if (on) {
    enable = true;
    apu.phase = 0;
  } else {
    apu.powerChannels(system.isGameBoyColor());
    power();
  }
}

void APU::Sequencer::serialize(serializer& s) {
  s(leftEnable, leftVolume, rightEnable, rightVolume);
  serializeBits(s, routing, 8);
  s(enable, center, left, right);
}

}  // namespace GameBoy
