#include <algorithm>
#include <utility>

#include "gb/apu/apu.hpp"
#include "gb/system/system.hpp"

namespace GameBoy {

// A channel's level changes only when its timer expires; a timer at 0 stands still. `expire` reloads the
// timer, and is told how many of the clocks are still to come.
void APU::Channel::runTimer(Levels levels, auto expire, auto level) {
  int16* next = levels.data();
  uint clocks = levels.size();
  int16 current = level();
  while (period && period <= clocks) {
    next = std::fill_n(next, period - 1, current);
    clocks -= period;
    expire(clocks);
    *next++ = current = level();
  }
  std::fill_n(next, clocks, current);
  if (period) period -= clocks;
  output = current;
}

void APU::Channel::clockLength() {
  if (counter && length && --length == 0) enable = false;
}

// The part of NRx4 that all channels share; says whether the write triggers the channel.
// In the half of its period that follows a length step, enabling the counter is an edge that clocks it.
bool APU::Channel::writeControl(uint8 data, uint fullLength) {
  bool afterLengthStep = apu.phase % 2;
  bool wasCounting = std::exchange(counter, bit(data, 6));
  if (afterLengthStep && !wasCounting) clockLength();
  if (!bit(data, 7)) return false;
  if (!length) length = fullLength - (afterLengthStep && counter);
  return true;
}

void APU::EnvelopeChannel::clockEnvelope() {
  if (!enable || !envelopeFrequency || --envelopePeriod != 0) return;
  envelopePeriod = envelopeFrequency;
  if (envelopeDirection && volume < 15) volume++;
  if (!envelopeDirection && volume > 0) volume--;
}

void APU::EnvelopeChannel::writeEnvelope(uint8 data) {
  envelopeVolume = bits(data, 4, 7);
  envelopeDirection = bit(data, 3);
  envelopeFrequency = bits(data, 0, 2);
  if (!dacEnable()) enable = false;
}

void APU::EnvelopeChannel::trigger() {
  enable = dacEnable();
  envelopePeriod = envelopeFrequency;
  volume = envelopeVolume;
}

void APU::Square2::run(Levels levels) {
  // High for one, two, four and six of the eight steps; step 0 is bit 0.
  static constexpr uint8 Waveforms[4] = {0b01000000, 0b11000000, 0b11110000, 0b00111111};
  auto expire = [&](uint) {
    reloadPeriod();
    dutyOutput = bit(Waveforms[duty], ++phase);
  };
  runTimer(levels, expire, [&] { return (enable && dutyOutput) * volume; });
}

uint8 APU::Square2::read(uint16 address) const {
  switch (registerOf(address)) {
  case 1: return duty << 6 | 0x3f;
  case 2: return readEnvelope();
  case 4: return readControl();
  default: return 0xff;
  }
}

void APU::Square2::write(uint16 address, uint8 data) {
  switch (registerOf(address)) {
  case 1:
    duty = bits(data, 6, 7);
    length = FullLength - bits(data, 0, 5);
    break;
  case 2: writeEnvelope(data); break;
  case 3: setByte(frequency, 0, data); break;
  case 4:
    setByte(frequency, 1, data);
    if (!writeControl(data, FullLength)) break;
    trigger();
    reloadPeriod();
  }
}

void APU::Square2::power(bool initializeLength) {
  uint kept = initializeLength ? FullLength : length;
  *this = {};
  length = kept;
}

void APU::Square2::serializeTone(serializer& s) {
  s(duty, length, envelopeVolume, envelopeDirection, envelopeFrequency, frequency, counter);
  s(output, dutyOutput, phase, period, envelopePeriod);
}

void APU::Square2::serialize(serializer& s) {
  s(enable);
  serializeTone(s);
  s(volume);
}

void APU::Square1::sweep(bool update) {
  if (!sweepEnable) return;
  sweepNegate = sweepDirection;
  int delta = frequencyShadow >> sweepShift;
  int next = sweepNegate ? frequencyShadow - delta : frequencyShadow + delta;
  if (next > uint11::Mask) {
    enable = false;
  } else if (sweepShift && update) {
    frequency = frequencyShadow = next;
    reloadPeriod();
  }
}

// Each step also tries the one after it, so the channel falls silent a step before it would overflow.
void APU::Square1::clockSweep() {
  if (--sweepPeriod != 0) return;
  sweepPeriod = sweepFrequency;
  if (!sweepFrequency) return;
  sweep(true);
  sweep(false);
}

uint8 APU::Square1::read(uint16 address) const {
  if (registerOf(address) != 0) return Square2::read(address);
  return 0x80 | sweepFrequency << 4 | sweepDirection << 3 | sweepShift;
}

void APU::Square1::write(uint16 address, uint8 data) {
  Square2::write(address, data);
  if (registerOf(address) == 0) {
    // A sweep that has subtracted cannot be turned round.
    if (sweepEnable && sweepNegate && !bit(data, 3)) enable = false;
    sweepFrequency = bits(data, 4, 6);
    sweepDirection = bit(data, 3);
    sweepShift = bits(data, 0, 2);
  }
  if (registerOf(address) == 4 && bit(data, 7)) {
    frequencyShadow = frequency;
    sweepNegate = false;
    sweepPeriod = sweepFrequency;
    sweepEnable = sweepPeriod || sweepShift;
    if (sweepShift) sweep(false);
  }
}

void APU::Square1::power(bool initializeLength) {
  uint kept = initializeLength ? FullLength : length;
  *this = {};
  length = kept;
}

void APU::Square1::serialize(serializer& s) {
  s(enable, sweepFrequency, sweepDirection, sweepShift, sweepNegate);
  serializeTone(s);
  s(sweepPeriod, frequencyShadow, sweepEnable, volume);
  frequencyShadow &= uint11::Mask;
}

void APU::Wave::run(Levels levels) {
  static constexpr uint8 VolumeShift[4] = {4, 0, 1, 2};
  patternHold -= std::min<uint>(patternHold, levels.size());
  auto expire = [&](uint clocksLeft) {
    period = 2048 - frequency;
    patternSample = getPattern(++patternOffset);
    patternHold = clocksLeft == 0;
  };
  runTimer(levels, expire, [&] { return enable ? patternSample >> VolumeShift[volume] : 0; });
}

// A playing channel holds the address lines of wave RAM, so the processor gets the byte being played; on the
// monochrome chips, only at the moment when the channel fetches it.
uint8* APU::Wave::reachPattern(uint16 address) {
  if (!enable) return &pattern[address & 15];
  return system.isGameBoyColor() || patternHold ? &pattern[patternOffset / 2] : nullptr;
}

uint8 APU::Wave::read(uint16 address) {
  if (address >= 0xff30) {
    uint8* samples = reachPattern(address);
    return samples ? *samples : 0xff;
  }
  switch (registerOf(address)) {
  case 0: return dacEnable << 7 | 0x7f;
  case 2: return volume << 5 | 0x9f;
  case 4: return readControl();
  default: return 0xff;
  }
}

void APU::Wave::write(uint16 address, uint8 data) {
  if (address >= 0xff30) {
    if (uint8* samples = reachPattern(address)) *samples = data;
    return;
  }
  switch (registerOf(address)) {
  case 0:
    dacEnable = bit(data, 7);
    if (!dacEnable) enable = false;
    break;
  case 1: length = FullLength - data; break;
  case 2: volume = bits(data, 5, 6); break;
  case 3: setByte(frequency, 0, data); break;
  case 4:
    setByte(frequency, 1, data);
    if (writeControl(data, FullLength)) trigger();
  }
}

void APU::Wave::trigger() {
  // A trigger takes hold at the channel's next clock. On the monochrome chips, where a playing channel
  // fetches its next sample in that clock, the RAM's address returns to the start in the middle of the read,
  // and what is being read is written there: a byte of the first four onto the first byte, a byte of the
  // others with the rest of its four onto the first four.
  if (enable && period == 1 && !system.isGameBoyColor()) {
    uint index = uint5(patternOffset + 1) / 2;
    if (index < 4) {
      pattern[0] = pattern[index];
    } else {
      std::copy_n(&pattern[index & 12], 4, &pattern[0]);
    }
  }
  // The first fetch comes three clocks later than a whole period.
  enable = dacEnable;
  period = 2048 - frequency + TriggerDelay;
  patternOffset = 0;
  patternSample = 0;
  patternHold = 0;
}

void APU::Wave::power(bool initializeLength) {
  Wave cleared;
  cleared.pattern = pattern;
  cleared.length = initializeLength ? FullLength : length;
  *this = cleared;
}

void APU::Wave::serialize(serializer& s) {
  s(enable, dacEnable, volume, frequency, counter, pattern);
  s(output, length, period, patternOffset, patternSample, patternHold);
}

void APU::Noise::run(Levels levels) {
  auto expire = [&](uint) {
    period = getPeriod();
    // The prescaler has no taps for shifts of 14 and 15.
    if (frequency <= 13) lfsr = lfsr >> 1 ^ (bit(lfsr, 0) ^ bit(lfsr, 1)) << (narrow ? 6 : 14);
  };
  runTimer(levels, expire, [&] { return (enable & !bit(lfsr, 0)) * volume; });
}

uint8 APU::Noise::read(uint16 address) const {
  switch (registerOf(address)) {
  case 2: return readEnvelope();
  case 3: return frequency << 4 | narrow << 3 | divisor;
  case 4: return readControl();
  default: return 0xff;
  }
}

void APU::Noise::write(uint16 address, uint8 data) {
  switch (registerOf(address)) {
  case 1: length = FullLength - bits(data, 0, 5); break;
  case 2: writeEnvelope(data); break;
  case 3:
    frequency = bits(data, 4, 7);
    narrow = bit(data, 3);
    divisor = bits(data, 0, 2);
    period = getPeriod();
    break;
  case 4:
    if (!writeControl(data, FullLength)) break;
    trigger();
    lfsr = uint15::Mask;
  }
}

void APU::Noise::power(bool initializeLength) {
  uint kept = initializeLength ? FullLength : length;
  *this = {};
  length = kept;
}

void APU::Noise::serialize(serializer& s) {
  s(enable, envelopeVolume, envelopeDirection, envelopeFrequency, frequency, narrow, divisor, counter);
  s(output, length, envelopePeriod, volume, period, lfsr);
}

}  // namespace GameBoy
