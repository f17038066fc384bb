#include "sfc/coprocessor/event/event.hpp"

#include <algorithm>

#include "sfc/cpu/cpu.hpp"

namespace SuperFamicom {

Event event;

void Event::Enter() {
  loop([] { event.main(); });
}

void Event::main() {
  if (finishRunning && --finishLeft == 0) finishRunning = false;
  if (timerRunning && --timerLeft == 0) {
    timerRunning = false;
    status |= TimeUp;
    finishRunning = true;
    finishLeft = FinishSeconds;
  }
  step(1);
  endStep(cpu);
}

void Event::power() {
  create(Enter, 1);
  std::ranges::fill(ram.bytes(), 0);
  status = select = 0;
  timerRunning = finishRunning = false;
  timerLeft = finishLeft = 0;
}

void Event::unload() {
  for (auto& chip : rom) chip.reset();
  ram.reset();
}

void Event::serialize(serializer& s) {
  Thread::serialize(s);
  s(ram, status, select, timerRunning, finishRunning, timerLeft, finishLeft);
}

// Of each pair of addresses, the first is the CC92's and the second the PF94's.
uint8 Event::read(uint24 address, uint8 data) {
  return address == 0xc00000 || address == 0x106000 ? status : data;
}

void Event::write(uint24 address, uint8 data) {
  if (address != 0xe00000 && address != 0x206000) return;
  select = data;
  if (select == FirstGame && timer) {
    timerRunning = true;
    timerLeft = timer;
  }
}

uint8 Event::mcuRead(uint24 address, uint8 data) {
  return board == Board::CC92 ? readCC92(address, data) : readPF94(address, data);
}

uint Event::selectedROM() const {
  if (select == FirstGame) return 1;
  if (select == (board == Board::CC92 ? 0x05 : 0x0c)) return 2;
  if (select == (board == Board::CC92 ? 0x03 : 0x0a)) return 3;
  return 0;
}

// The program stays in sight in banks 80-FF.
uint8 Event::readCC92(uint24 address, uint8 data) {
  if (!bit(address, 15)) return data;
  uint chip = bit(address, 23) ? 0 : selectedROM();
  return rom[chip].readMirrored(reduce(address, 0x8000) & 0x3fffff, data);
}

// The program stays in sight wherever A21 and A15 are high. The second game is HiROM, the others LoROM.
uint8 Event::readPF94(uint24 address, uint8 data) {
  uint chip = bit(address, 21) && bit(address, 15) ? 0 : selectedROM();
  if (bit(address, 22)) return rom[chip].readMirrored(address & 0x3fffff, data);
  if (!bit(address, 15)) return data;
  return rom[chip].readMirrored(chip == 2 ? address & 0x1fffff : reduce(address, 0x8000) & 0xfffff, data);
}

}  // namespace SuperFamicom
