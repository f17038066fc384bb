#include "sfc/coprocessor/icd2/icd2.hpp"

#include <algorithm>

#include "gb/apu/apu.hpp"
#include "gb/ppu/ppu.hpp"
#include "gb/system/system.hpp"
#include "sfc/cartridge/cartridge.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

ICD2 icd2;

namespace {

constexpr uint ClocksPerSample = 2;
constexpr uint SettlingClocks = 3 * GameBoy::PPU::ClocksPerFrame;
constexpr uint8 Version = 0x21;

}  // namespace

// The Game Boy stops where the S-CPU's time is, in the middle of its instructions and lines. While the
// threads meet, its units meet on its own threads within the turns that it runs as ever, and this thread
// waits at its safe point only once they all wait at theirs. One held in reset stays where it stopped until
// it is powered on again.
void ICD2::Enter() {
  while (true) {
    if (!icd2.running() || GameBoy::system.met()) scheduler.synchronize();
    icd2.main();
  }
}

// Nothing on this side can change until the S-CPU runs again, so all the time up to its clock is one stretch.
void ICD2::main() {
  uint clocks = turn(cpu);
  clocksToSettle -= std::min(clocksToSettle, clocks);
  if (running()) {
    GameBoy::system.run(clocks, scheduler.mode() == Emulator::Scheduler::Mode::SyncAll);
    step(std::exchange(GameBoy::system.clocksExecuted, 0));
  } else {
    // The mixer waits for every stream, so a Game Boy held in reset must still supply its silence.
    uint samples = (clocks + ClocksPerSample - 1) / ClocksPerSample;
    stream->writeSilence(samples);
    step(samples * ClocksPerSample);
  }
  // Where the Game Boy waits at its safe points, so does this thread once the S-CPU has caught up.
  !running() || GameBoy::system.met() ? endStep(cpu) : synchronize(cpu);
}

bool ICD2::load() {
  receiver = {};
  packets = {};
  GameBoy::superGameBoy = this;
  auto model = GameBoy::System::Model::SuperGameBoy;
  return GameBoy::system.load(&gameBoyInterface, model, cartridge.information.pathID) &&
         cartridge.loadGameBoy();
}

void ICD2::unload() {
  GameBoy::system.save();
  GameBoy::system.unload();
  stream.reset();
}

// The stream keeps this rate whatever divisor is chosen later.
void ICD2::power() {
  create(Enter, system.cpuFrequency() / PowerOnDivisor);
  clocksToSettle = 0;
  reset();
  stream = GameBoy::APU::createStream(double(frequency()) / ClocksPerSample);
}

void ICD2::reset() {
  control = 0;
  joypads = {};
  receiver.pulseLock = true;
  packets.count = 0;
  packets.output = {};
  capture = {};
  std::ranges::fill(capture.buffer, 0xff);

  GameBoy::system.init();
  GameBoy::system.power();
}

uint8 ICD2::readIO(uint24 address, uint8) {
  uint decoded = address & 0x40ffff;
  if (decoded >= 0x7000 && decoded <= 0x700f) return packets.output[decoded & 15];

  switch (decoded) {
  case 0x6000:
    return (std::min<uint>(GameBoy::ppu.line(), GameBoy::PPU::Height - 1) & ~7) | capture.writeBank;
  case 0x6002: return takePacket();
  case 0x600f: return Version;
  case 0x7800: {
    uint8 data = capture.buffer[capture.readBank * BankSize + capture.readPosition];
    capture.readPosition = (capture.readPosition + 1) % BankSize;
    return data;
  }
  default: return 0;
  }
}

void ICD2::writeIO(uint24 address, uint8 data) {
  uint16 decoded = address;
  if (decoded == 0x6001) {
    capture.readBank = data & 3;
    capture.readPosition = 0;
  }
  if (decoded == 0x6003) writeControl(data);
  if (decoded >= 0x6004 && decoded <= 0x6007) joypads.state[decoded & 3] = data;
}

void ICD2::writeControl(uint8 data) {
  static constexpr uint Divisors[4] = {4, 5, 7, 9};
  if (bit(data, 7) && !running()) {
    // A reset takes the clock back to the start of the frame. One that follows hard on another does not, or a
    // program could have the same time emulated over and over, and keep the clocks from being normalised.
    clocksToSettle ? restart() : create(Enter, system.cpuFrequency() / PowerOnDivisor);
    clocksToSettle = SettlingClocks;
    reset();
  }
  setFrequency(system.cpuFrequency() / Divisors[data & 3]);
  control = data;
}

void ICD2::audioSamples(std::span<const double> frames) { stream->write(frames); }

void ICD2::lcdScanline() {
  uint line = GameBoy::ppu.line();
  if (line >= GameBoy::PPU::Height || line % 8) return;
  capture.writeBank = (capture.writeBank + 1) % 4;
  capture.writePosition = 0;
}

// A bank holds eight lines of twenty tiles: each pixel goes into the two bit planes of its tile's row.
void ICD2::lcdOutput(std::span<const uint8> shades) {
  constexpr uint Width = GameBoy::PPU::Width;
  uint8* bank = &capture.buffer[capture.writeBank * BankSize];
  uint x = capture.writePosition % Width, y = capture.writePosition / Width;
  for (uint2 shade : shades) {
    uint8* planes = &bank[x / 8 * 16 + y * 2];
    planes[0] = planes[0] << 1 | bit(shade, 0);
    planes[1] = planes[1] << 1 | bit(shade, 1);
    if (++x < Width) continue;
    x = 0;
    y = (y + 1) % (PixelsPerRow / Width);
  }
  capture.writePosition = y * Width + x;
}

void ICD2::serializeAppendix(serializer& s) {
  s(clocksToSettle);
  clocksToSettle = std::min(clocksToSettle, SettlingClocks);
  GameBoy::system.serializeAppendix(s);
}

void ICD2::serializeSupplement(serializer& s) { GameBoy::system.serializeSupplement(s); }

void ICD2::serialize(serializer& s) {
  Thread::serialize(s);
  GameBoy::system.serializeAll(s);
  s(packets.queue, packets.count, joypads.player, joypads.p15Lock, joypads.p14Lock);
  s(receiver.pulseLock, receiver.strobeLock, receiver.complete);
  s(receiver.buffer, receiver.index, receiver.shift, receiver.bitCount);
  s(control, joypads.state, packets.output, joypads.playerMask);
  s(capture.buffer, capture.readBank, capture.readPosition, capture.writeBank, capture.writePosition);
  if (!s.loading()) return;

  packets.count = std::min(packets.count, QueueSize);
  joypads.player %= 4;
  capture.readBank %= 4;
  capture.readPosition %= BankSize;
  capture.writeBank %= 4;
  capture.writePosition %= PixelsPerRow;
}

}  // namespace SuperFamicom
