/*
 * Mixes the four channels' levels into stereo samples and answers for the master registers. A
 * batch's levels must be filled in before run, which writes both sides and keeps the last sample
 * in left and right. The switch in NR52 reaches beyond this struct: it restarts the frame
 * sequencer on the way up, and clears channels and mixer on the way down.
 */
#include "gb/apu/apu.hpp"
#include "gb/system/system.hpp"

namespace GameBoy {

// A converter's level 0 is its lowest voltage, not its middle: silence is a constant negative level.
void APU::Sequencer::run(Batch& batch, uint clocks) {
  // With levels of 0 to 15 the sum runs from -32 to 28. At volume 7 the gain is 256, so a sample
  // lies between -8192 and 7168 and fits int16. With the power off the gain, and so the sample, is
  // 0.
  auto mix = [&](uint clock, uint channels, uint volume) -> int16 {
    int16 sum = -32, gain = enable * (volume + 1) * 32;
    for (uint index = 0; index < 4; index++) sum += bit(channels, index) * batch.levels[index][clock];
    return sum * gain;
  };
  for (uint clock = 0; clock < clocks; clock++) {
    // The mixer looks at bits 0 to 3 only, so the right side needs no mask.
    batch.left[clock] = mix(clock, routing >> 4, leftVolume);
    batch.right[clock] = mix(clock, routing, rightVolume);
  }
  // The center takes all channels at full volume, whatever NR50 and NR51 say. There must be at
  // least one clock, or the index wraps.
  center = mix(clocks - 1, 0b1111, 7);
  left = batch.left[clocks - 1];
  right = batch.right[clocks - 1];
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
  // Writing the state that already holds must not restart the frame sequencer.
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
