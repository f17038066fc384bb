// The two bank controllers that tell the time. Both count a second, and the hours or days that the console
// spent switched off, by the same arithmetic.
#include "gb/cartridge/mappers.hpp"

namespace GameBoy {

using namespace Banking;

namespace {

// Counts steps into a counter that starts again at 0 once it reaches its limit, or at the first step if it
// stands past it. Says how often it started again.
uint64 countInto(uint8& counter, uint64 steps, uint limit) {
  // The steps up to the first restart are taken off, and the rest is divided by the limit. From 58
  // with a limit of 60, 125 steps use 2 to reach 0 and leave 123: the counter ends at 3, after 1 +
  // 2 = 3 restarts.
  uint64 first = counter < limit ? limit - counter : 1;
  if (steps < first) {
    counter += steps;
    return 0;
  }
  steps -= first;
  counter = steps % limit;
  return 1 + steps / limit;
}

// These treat a byte as two decimal digits, though it is held in binary: setting the units of 47
// to 3 gives 43. A digit above 9 is not refused but carries into the tens, so units of 12 on 20
// give 32.
uint unitsOf(uint8 value) { return value % 10; }
uint tensOf(uint8 value) { return value / 10 & 15; }
void setUnits(uint8& value, uint digit) { value = tensOf(value) * 10 + digit; }
void setTens(uint8& value, uint digit) { value = digit * 10 + unitsOf(value); }

}  // namespace

// The calls work from the inside out: the restarts of the seconds are the steps of the minutes,
// and so on up to the days. One second after day 511, 23:59:59, the count is 512, so the day
// becomes 0 and the carry is set. The carry is never cleared here; only a write to DaysHigh does
// that.
void Cartridge::MBC3::Time::pass(uint64 elapsed) {
  uint64 count = days + countInto(hours, countInto(minutes, countInto(seconds, elapsed, 60), 60), 24);
  if (count >= 512) dayCarry = 1;
  days = count % 512;
}

uint8 Cartridge::MBC3::Time::read(uint8 select) const {
  switch (select) {
  case Seconds: return seconds;
  case Minutes: return minutes;
  case Hours: return hours;
  case DaysLow: return byte(days, 0);
  case DaysHigh: return dayCarry << 7 | byte(days, 1);
  default: return 0xff;
  }
}

void Cartridge::MBC3::Time::write(uint8 select, uint8 data) {
  switch (select) {
  // A value out of range is stored as 0, which keeps these three counters below their limits.
  case Seconds: seconds = data < 60 ? data : 0; break;
  case Minutes: minutes = data < 60 ? data : 0; break;
  case Hours: hours = data < 24 ? data : 0; break;
  case DaysLow: setByte(days, 0, data); break;
  case DaysHigh: setByte(days, 1, data); dayCarry = bit(data, 7);
  }
}

uint8 Cartridge::MBC3::read(uint16 address) {
  if (inROM(address)) return readROM(address, io.romBank);
  if (!io.ramEnable) return 0xff;
  // The game reads the latched copy but writes to the running time, so it sees its own write only
  // after the next latch.
  return io.select < RAMBanks ? readRAM(address, io.select) : latched.read(io.select);
}

void Cartridge::MBC3::write(uint16 address, uint8 data) {
  switch (region(address)) {
  case At0000: io.ramEnable = enables(data); break;
  case At2000: io.romBank = nonZero(data & 0x7f); break;
  case At4000: io.select = data; break;
  case At6000:
    // A write of 1 latches only when the write before it was 0. The copy is taken whole, so a game
    // can read register after register without a carry falling between them.
    if (!io.latch && data == 1) latched = time;
    io.latch = data;
    break;
  case AtA000:
    if (!io.ramEnable) break;
    if (io.select < RAMBanks) return writeRAM(address, io.select, data);
    time.write(io.select, data);
    // The halt flag is not part of the time, so it is taken from the same byte separately.
    if (io.select == DaysHigh) halt = bit(data, 6);
  }
}

void Cartridge::MBC3::saveClock(uint8* bytes) const {
  // The running registers fill the first half and the latched ones the second; loadClock relies on
  // this order.
  for (uint index = 0; index < ClockRegisters; index++) {
    bytes[index] = time.read(Seconds + index);
    bytes[ClockRegisters + index] = latched.read(Seconds + index);
  }
  bytes[DaysHigh - Seconds] |= halt << 6;
}

void Cartridge::MBC3::loadClock(const uint8* bytes, uint64 secondsOff) {
  for (uint index = 0; index < ClockRegisters; index++) {
    // Going through write applies its range rule to the file too: a seconds byte of 75 becomes 0.
    time.write(Seconds + index, bytes[index]);
    latched.write(Seconds + index, bytes[ClockRegisters + index]);
  }
  halt = bit(bytes[DaysHigh - Seconds], 6);
  // A halted clock does not count the time spent switched off, and the latched copy stays as it
  // was in either case.
  if (!halt) time.pass(secondsOff);
}

void Cartridge::TAMA::Calendar::pass(uint64 elapsed) {
  // Restarts of the minute are hours, and the days that those hours end move the date.
  passDays(passHours(countInto(minute, countInto(seconds, elapsed, 60), 60)));
}

// Says how many days ended.
uint64 Cartridge::TAMA::Calendar::passHours(uint64 hours) {
  uint64 days = 0;
  // An hour at or past its limit misses the test for equality in nextHour, so it climbs until the
  // byte wraps from 255 to 0. Those hours are stepped singly; the arithmetic below holds only
  // within the limit.
  for (; hours && hour >= hourLimit(); hours--) days += nextHour();
  if (!hours) return days;
  // Within its limit, the hour and the afternoon count the hours since midnight.
  uint64 sinceMidnight = hour + (hours24 ? 0 : pm * 12) + hours;
  // At 11 in the afternoon on a 12-hour clock, 2 more hours make 11 + 12 + 2 = 25: one day ends,
  // the afternoon is cleared and the hour is 1. The result is the same as from stepping with
  // nextHour.
  days += sinceMidnight / 24;
  if (!hours24) pm = sinceMidnight % 24 >= 12;
  if (hours24 && sinceMidnight >= 24) pm = 0;
  hour = sinceMidnight % 24 % hourLimit();
  return days;
}

// Four years take 1461 days, one of them a leap year, and leave the date as it was but for the year.
void Cartridge::TAMA::Calendar::passDays(uint64 days) {
  constexpr uint FourYears = 4 * 365 + 1;
  // A date set outside the calendar comes back into it within some 8,000 days.
  for (; days && !inRange(); days--) nextDay();
  // Of 3000 days, 2922 are two whole cycles and add 8 to the year, which leaves 78 to step.
  // However long the console was off, at most 1460 steps remain.
  year = (year + days / FourYears * 4) % 100;
  for (days %= FourYears; days; days--) nextDay();
}

// Says whether the day ended.
bool Cartridge::TAMA::Calendar::nextHour() {
  if (++hour == hourLimit()) {
    hour = 0;
    pm = !hours24 && !pm;
  }
  // The afternoon flag has already turned over here. After 11 in the morning it is set, which is
  // noon; after 11 at night it is clear, which is midnight and ends the day.
  return hour == 0 && (hours24 || !pm);
}

void Cartridge::TAMA::Calendar::nextDay() {
  if (++day <= daysInMonth()) return;
  day = 1;
  // Only 13 itself starts a new year. A month set higher climbs until its byte wraps.
  if (++month != 13) return;
  month = 1;
  // The leap counter runs beside the year and is set apart from it, so the year's number does not
  // decide which February has 29 days.
  leapCounter++;
  countInto(year, 1, 100);
}

// A calendar that was never set is in month 0, which is as long as December.
uint Cartridge::TAMA::Calendar::daysInMonth() const {
  static constexpr uint8 Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Month 1 gives index 0 and month 12 gives 11. Adding 11 instead of taking 1 away keeps month 0
  // from going below zero, and the remainder keeps higher months inside the table.
  uint index = (month + 11) % 12;
  return Days[index] + (index == 1 && leapCounter == 0);
}

bool Cartridge::TAMA::Calendar::inRange() const {
  return year < 100 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth();
}

void Cartridge::TAMA::saveClock(uint8* bytes) const {
  // Six plain bytes and one of packed flags; loadClock must take them in the same order.
  auto& c = calendar;
  for (uint8 value : {c.year, c.month, c.day, c.hour, c.minute, c.seconds}) *bytes++ = value;
  *bytes = c.pm | c.hours24 << 1 | c.leapCounter << 2 | c.test << 4;
}

void Cartridge::TAMA::loadClock(const uint8* bytes, uint64 secondsOff) {
  auto& c = calendar;
  // The bytes are taken without a range check. The counting that follows copes with values outside
  // the calendar.
  for (uint8* value : {&c.year, &c.month, &c.day, &c.hour, &c.minute, &c.seconds}) *value = *bytes++;
  c.pm = bit(*bytes, 0);
  c.hours24 = bit(*bytes, 1);
  c.leapCounter = bits(*bytes, 2, 3);
  c.test = bits(*bytes, 4, 7);
  c.pass(secondsOff);
}

uint8 Cartridge::TAMA::read(uint16 address) {
  if (inROM(address)) return readROM(address, io.romBank);
  // Registers answer at even addresses only, with four bits each; the upper four read as ones.
  if (bit(address, 0)) return 0xff;
  if (io.select == Ready) return 0xf0 | io.ready;
  if (io.select != OutputLow && io.select != OutputHigh) return 0xff;
  // An output of 0x5a reads as 0xfa through OutputLow and as 0xf5 through OutputHigh.
  if (io.mode == WriteRAM || io.mode == ReadRAM) return 0xf0 | io.output >> 4 * (io.select == OutputHigh);
  // Either output register hands out the next digit, so each such read moves the counter on.
  if (io.mode == Time || io.mode == Date) return 0xf0 | nextDigit();
  return 0xff;
}

void Cartridge::TAMA::write(uint16 address, uint8 data) {
  if (region(address) != AtA000) return;
  // An odd address chooses a register, and an even one writes to the register chosen last.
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
    // The index has five bits: the top one comes with the mode, the others with the command. To
    // reach RAM byte 0x13, a game writes the mode with bit 0 set and then command 3.
    setBit(io.index, 4, bit(data, 0));
    io.mode = data >> 1;
    break;
  // Writing the command carries it out at once, so the value and the mode must be in place before
  // it.
  case Command: setBits(io.index, 0, 3, data); command(data);
  }
}

void Cartridge::TAMA::command(uint8 data) {
  uint high = bits(io.value, 4, 7), low = bits(io.value, 0, 3);
  if (io.mode == WriteRAM) cartridge.ram.write(io.index, io.value);
  if (io.mode == ReadRAM) io.output = cartridge.ram.read(io.index);
  // The time takes the value as two digits, so 0x45 at index 4 sets minute 45. The date takes a
  // field in the low half and one digit in the high half, so 0x57 puts 5 into the units of the
  // day.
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
  // Starts the digits over, so that the next read gives the units of the minute.
  case 6: readCounter = 0;
  }
}

void Cartridge::TAMA::writeDate(uint field, uint digit) {
  // Each write changes one digit and keeps the other: a tens digit of 2 turns day 17 into 27. A
  // date may therefore stand outside the calendar between two writes.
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
  // The minute and the hour come units first, the day and the month tens first.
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
