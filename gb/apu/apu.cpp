#include "gb/apu/apu.hpp"

#include <algorithm>

#include "gb/cpu/cpu.hpp"
#include "gb/system/system.hpp"

namespace GameBoy {

APU apu;

namespace {

// Wave RAM holds no particular value at power; this is one that it could hold.
constexpr std::array<uint8, 16> PowerOnPattern = {0xa1, 0x92, 0x49, 0x66, 0x33, 0x5b, 0x6f, 0xf5,
                                                  0x38, 0x9c, 0xce, 0xe7, 0xb1, 0x1a, 0x0d, 0xc4};

}  // namespace

void APU::Enter() {
  loop([] { apu.main(); });
}

// Between two register accesses only the frame sequencer changes a channel's settings, so the clocks up to
// either can be run as one batch, a channel at a time. The turn is handed over before a batch rather than
// after it, so that the unit can wait at its safe point once it has caught up.
void APU::main() {
  synchronize(cpu);
  uint clocks = turn(cpu);
  step(clocks);
  while (clocks) {
    uint count = std::min({clocks, BatchSize, uint12(-cycle) + 1u});
    run(count);
    clocks -= count;
    cycle += count;
    if (cycle == 1) clockFrameSequencer();
  }
}

void APU::run(uint clocks) {
  square1.run({batch.levels[0], clocks});
  square2.run({batch.levels[1], clocks});
  wave.run({batch.levels[2], clocks});
  noise.run({batch.levels[3], clocks});
  sequencer.run(batch, clocks);

  double frames[2 * BatchSize];
  for (uint clock = 0; clock < clocks; clock++) {
    frames[2 * clock + 0] = batch.left[clock] / 32768.0;
    frames[2 * clock + 1] = batch.right[clock] / 32768.0;
  }
  std::span<const double> written{frames, 2 * clocks};
  system.isSuperGameBoy() ? superGameBoy->audioSamples(written) : stream->write(written);
}

void APU::clockFrameSequencer() {
  if (phase % 2 == 0) {
    square1.clockLength();
    square2.clockLength();
    wave.clockLength();
    noise.clockLength();
  }
  if (phase % 4 == 2) square1.clockSweep();
  if (phase == 7) {
    square1.clockEnvelope();
    square2.clockEnvelope();
    noise.clockEnvelope();
  }
  phase++;
}

uint8 APU::readIO(uint16 address) {
  if (address <= 0xff14) return square1.read(address);
  if (address <= 0xff19) return square2.read(address);
  if (address <= 0xff1e || address >= 0xff30) return wave.read(address);
  if (address <= 0xff23) return noise.read(address);
  return sequencer.read(address);
}

void APU::writeIO(uint16 address, uint8 data) {
  if (!sequencer.enable && address != 0xff26) {
    // The monochrome chips keep their length counters powered, though not the duty bits beside them.
    bool squareLength = address == 0xff11 || address == 0xff16;
    bool length = squareLength || address == 0xff1b || address == 0xff20;
    if (!length || system.isGameBoyColor()) return;
    if (squareLength) data &= 0x3f;
  }
  if (address <= 0xff14) return square1.write(address, data);
  if (address <= 0xff19) return square2.write(address, data);
  if (address <= 0xff1e || address >= 0xff30) return wave.write(address, data);
  if (address <= 0xff23) return noise.write(address, data);
  sequencer.write(address, data);
}

shared_pointer<Emulator::Stream> APU::createStream(double frequency) {
  using Emulator::Filter;
  auto created = Emulator::audio.createStream(2, frequency);
  created->addFilter(Filter::Order::First, Filter::Type::HighPass, 20.0, 1);
  created->addFilter(Filter::Order::Second, Filter::Type::LowPass, 20000.0, 3);
  return created;
}

void APU::power() {
  create(Enter, ClockRate / 2);
  if (!system.isSuperGameBoy()) stream = createStream(ClockRate / 2);
  bus.map(*this, 0xff10, 0xff3f);

  powerChannels(true);
  sequencer.power();
  wave.pattern = PowerOnPattern;
  phase = 0;
  cycle = 0;
}

void APU::powerChannels(bool initializeLength) {
  square1.power(initializeLength);
  square2.power(initializeLength);
  wave.power(initializeLength);
  noise.power(initializeLength);
}

void APU::serialize(serializer& s) {
  Thread::serialize(s);
  s(square1, square2, wave, noise, sequencer, phase, cycle);
}

}  // namespace GameBoy
