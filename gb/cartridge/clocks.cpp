// The two bank controllers that tell the time.
#include "gb/cartridge/mappers.hpp"

namespace GameBoy {

using namespace Banking;

namespace {

// Counts one up, and says whether the counter came round to 0.
bool rollsOver(uint8& counter, uint limit) {
  if (++counter < limit) return false;
  counter = 0;
  return true;
}

uint unitsOf(uint8 value) { return value % 10; }
uint tensOf(uint8 value) { return value / 10 & 15; }
void setUnits(uint8& value, uint digit) { value = tensOf(value) * 10 + digit; }
void setTens(uint8& value, uint digit) { value = digit * 10 + unitsOf(value); }

}  // namespace

void Cartridge::MBC3::second() {
  if (halt) return;
  bool nextDay = rollsOver(time.seconds, 60) && rollsOver(time.minutes, 60) && rollsOver(time.hours, 24);
  if (nextDay && ++time.days == 0) time.dayCarry = 1;
}

uint8 Cartridge::MBC3::read(uint16 address) {
  if (inROM(address)) return readROM(address, romBank);
  if (!ramEnable) return 0xff;
  return select < RAMBanks ? readRAM(address, select) : readClock();
}

void Cartridge::MBC3::write(uint16 address, uint8 data) {
  switch (region(address)) {
  case At0000: ramEnable = enables(data); break;
  case At2000: romBank = nonZero(data & 0x7f); break;
  case At4000: select = data; break;
  case At6000:
    if (!latch && data == 1) latched = time;
    latch = data;
    break;
  case AtA000:
    if (ramEnable) select < RAMBanks ? writeRAM(address, select, data) : writeClock(data);
  }
}

uint8 Cartridge::MBC3::readClock() const {
  switch (select) {
  case Seconds: return latched.seconds;
  case Minutes: return latched.minutes;
  case Hours: return latched.hours;
  case DaysLow: return byte(latched.days, 0);
  case DaysHigh: return latched.dayCarry << 7 | byte(latched.days, 1);
  default: return 0xff;
  }
}

void Cartridge::MBC3::writeClock(uint8 data) {
  switch (select) {
  case Seconds: time.seconds = data < 60 ? data : 0; break;
  case Minutes: time.minutes = data < 60 ? data : 0; break;
  case Hours: time.hours = data < 24 ? data : 0; break;
  case DaysLow: setByte(time.days, 0, data); break;
  case DaysHigh:
    setByte(time.days, 1, data);
    halt = bit(data, 6);
    time.dayCarry = bit(data, 7);
  }
}

void Cartridge::TAMA::Calendar::second() {
  if (!rollsOver(seconds, 60) || !rollsOver(minute, 60) || !nextHourEndsDay()) return;
  if (++day <= daysInMonth()) return;
  day = 1;
  if (++month != 13) return;
  month = 1;
  leapCounter++;
  rollsOver(year, 100);
}

bool Cartridge::TAMA::Calendar::nextHourEndsDay() {
  if (++hour == (hours24 ? 24 : 12)) {
    hour = 0;
    pm = !hours24 && !pm;
  }
  return hour == 0 && (hours24 || !pm);
}

// A calendar that was never set is in month 0, which is as long as December.
uint Cartridge::TAMA::Calendar::daysInMonth() const {
  static constexpr uint8 Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  uint index = (month + 11) % 12;
  return Days[index] + (index == 1 && leapCounter == 0);
}

uint8 Cartridge::TAMA::read(uint16 address) {
  if (inROM(address)) return readROM(address, io.romBank);
  if (bit(address, 0)) return 0xff;
  if (io.select == Ready) return 0xf0 | io.ready;
  if (io.select != OutputLow && io.select != OutputHigh) return 0xff;
  if (io.mode == WriteRAM || io.mode == ReadRAM) return 0xf0 | io.output >> 4 * (io.select == OutputHigh);
  if (io.mode == Time || io.mode == Date) return 0xf0 | nextDigit();
  return 0xff;
}

void Cartridge::TAMA::write(uint16 address, uint8 data) {
  if (region(address) != AtA000) return;
  if (bit(address, 0)) {
    io.select = data;
    if (io.select == Ready) io.ready = 1;
    return;
  }
  switch (io.select) {
  case BankLow: setBits(io.romBank, 0, 3, data); break;
  case BankHigh: setBit(io.romBank, 4, bit(data, 0)); break;
  case ValueLow: setBits(io.value, 0, 3, data); break;
  case ValueHigh: setBits(io.value, 4, 7, data); break;
  case Mode:
    setBit(io.index, 4, bit(data, 0));
    io.mode = data >> 1;
    break;
  case Command: setBits(io.index, 0, 3, data); command(data);
  }
}

void Cartridge::TAMA::command(uint8 data) {
  uint high = bits(io.value, 4, 7), low = bits(io.value, 0, 3);
  if (io.mode == WriteRAM) cartridge.ram.write(io.index, io.value);
  if (io.mode == ReadRAM) io.output = cartridge.ram.read(io.index);
  if (io.mode == Time) writeTime(high, low);
  if (io.mode == Date && io.index == 0) writeDate(low, high);
  if (io.mode == Date && io.index == 2) writeControl(low, high, data);
}

void Cartridge::TAMA::writeTime(uint tens, uint units) {
  switch (io.index) {
  case 4: calendar.minute = 10 * tens + units; break;
  case 5:
    calendar.hour = 10 * tens + units;
    calendar.pm = calendar.hour > 11;
    break;
  case 6: readCounter = 0;
  }
}

void Cartridge::TAMA::writeDate(uint field, uint digit) {
  switch (field) {
  case 0x7: return setUnits(calendar.day, digit);
  case 0x8: return setTens(calendar.day, digit);
  case 0x9: return setUnits(calendar.month, digit);
  case 0xa: return setTens(calendar.month, digit);
  case 0xb: return setUnits(calendar.year, digit);
  case 0xc: return setTens(calendar.year, digit);
  }
}

void Cartridge::TAMA::writeControl(uint field, uint digit, uint8 data) {
  switch (field) {
  case 0xa:
    calendar.hours24 = digit;
    calendar.seconds = 0;
    break;
  case 0xb: calendar.leapCounter = bits(data, 4, 5); break;  // from the command's own byte, not the value
  case 0xe: calendar.test = digit;
  }
}

uint Cartridge::TAMA::nextDigit() {
  switch (readCounter++) {
  case 0: return unitsOf(calendar.minute);
  case 1: return tensOf(calendar.minute);
  case 2: return unitsOf(calendar.hour);
  case 3: return tensOf(calendar.hour);
  case 4: return tensOf(calendar.day);
  case 5: return unitsOf(calendar.day);
  case 6: return tensOf(calendar.month);
  case 7: return unitsOf(calendar.month);
  default: return 0;
  }
}

void Cartridge::TAMA::serialize(serializer& s) {
  s(io.ready, io.select, io.mode, io.index, io.value, io.output, io.romBank);
  s(calendar.year, calendar.month, calendar.day, calendar.hour, calendar.minute, calendar.seconds);
  s(calendar.pm, calendar.leapCounter, calendar.hours24, calendar.test);
}

}  // namespace GameBoy
