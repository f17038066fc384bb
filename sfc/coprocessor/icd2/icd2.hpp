// ICD2: the Super Game Boy's bridge to the Game Boy on the same cartridge. It supplies the Game Boy's clock,
// turns its pixels into rows of tiles, stands in for its buttons, receives the command packets that a game
// sends over the joypad select lines, and carries its sound to the mixer.
// Its thread runs the Game Boy's scheduler up to the S-CPU's time. Its registers answer without letting
// that thread catch up, so they can be up to a scanline behind.
#pragma once

#include <array>

#include "emulator/audio.hpp"
#include "gb/interface/interface.hpp"
#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct ICD2 final : GameBoy::SuperGameBoyInterface, Thread {
  bool load();
  void unload();
  void power();
  void serialize(serializer&);
  void serializeAppendix(serializer&);
  void serializeSupplement(serializer&);

  uint8 readIO(uint24 address, uint8 data);
  void writeIO(uint24 address, uint8 data);

  void audioSamples(std::span<const double> frames) override;
  int16 inputPoll(uint port, uint device, uint id) override;
  void lcdScanline() override;
  void lcdOutput(std::span<const uint8> shades) override;
  void joypWrite(bool p15, bool p14) override;

  uint revision = 1;  // as the manifest gives it; both answer alike

private:
  using Packet = std::array<uint8, 16>;
  static constexpr uint QueueSize = 64;
  static constexpr uint BankSize = 512;
  static constexpr uint PixelsPerRow = 160 * 8;
  static constexpr uint PowerOnDivisor = 5;

  static void Enter();
  void main();
  void reset();
  bool running() const { return bit(control, 7); }
  void writeControl(uint8 data);

  // joypad.cpp
  void advancePlayer(bool p15, bool p14);
  void receiveBit(bool level);
  void acceptPacket();
  bool takePacket();

  shared_pointer<Emulator::Stream> stream;
  GameBoy::GameBoyInterface gameBoyInterface;
  uint8 control = 0;
  uint clocksToSettle = 0;  // after a reset

  struct Joypads {
    uint8 state[4] = {0xff, 0xff, 0xff, 0xff};  // a pressed button is a 0
    uint2 playerMask;                           // 0, 1 or 3, for one, two or four players
    uint32 player = 3;
    bool p15Lock = false, p14Lock = false;  // the line has not been low since the player last changed
  } joypads;

  struct Receiver {
    bool pulseLock = false;   // waiting for both lines low
    bool strobeLock = false;  // waiting for both lines high
    bool complete = false;    // waiting for the stop bit
    Packet buffer{};
    uint8 index = 0;
    uint8 shift = 0;
    uint8 bitCount = 0;
  } receiver;

  struct Packets {
    Packet queue[QueueSize] = {};
    uint32 count = 0;
    Packet output{};
  } packets;

  // Four banks, each a row of twenty 2bpp tiles.
  struct Capture {
    uint8 buffer[4 * BankSize] = {};
    uint32 readBank = 0, readPosition = 0;
    uint32 writeBank = 0, writePosition = 0;
  } capture;
};

extern ICD2 icd2;

}  // namespace SuperFamicom
