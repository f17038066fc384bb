// The competition boards CC92 and PF94: a program ROM that switches between three game ROMs, and a countdown
// that tells it when the contestant's time is up. Its thread ticks once a second.
// The boards' NEC DSP is a chip of its own.
#pragma once

#include <array>

#include "sfc/memory/memory.hpp"

namespace SuperFamicom {

struct Event final : Thread {
  enum class Board : uint { CC92, PF94 };

  void power();
  void unload();
  void serialize(serializer&);

  uint8 read(uint24 address, uint8 data);
  void write(uint24 address, uint8 data);
  uint8 mcuRead(uint24 address, uint8 data);
  void mcuWrite(uint24, uint8) {}

  std::array<MappedRAM, 4> rom;  // the program, then the games
  MappedRAM ram;
  Board board = Board::CC92;
  uint32 timer = 0;  // the length of the countdown, in seconds

private:
  static constexpr uint8 FirstGame = 0x09;
  static constexpr uint8 TimeUp = 0x02;
  static constexpr uint FinishSeconds = 5;

  static void Enter();
  void main();
  uint selectedROM() const;
  uint8 readCC92(uint24 address, uint8 data);
  uint8 readPF94(uint24 address, uint8 data);

  uint8 status = 0;
  uint8 select = 0;
  bool timerRunning = false;
  bool finishRunning = false;
  uint32 timerLeft = 0;
  uint32 finishLeft = 0;
};

extern Event event;

}  // namespace SuperFamicom
