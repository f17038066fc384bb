// The sixteen registers: as the battery keeps them, and as the serial interface reads and writes them.
#include "sfc/coprocessor/epsonrtc/epsonrtc.hpp"

namespace SuperFamicom {

namespace {

// Splits a value below 100 into its BCD digits: 59 becomes 5 and 9.
void setDigits(auto& high, auto& low, uint value) {
  high = value / 10;
  low = value % 10;
}

}  // namespace

// Changes nothing, so `save` can use it too; what a read by the program sets off is in `rtcRead`.
uint4 EpsonRTC::contents(uint4 address) const {
  switch (address) {
  case 0: return secondLow;
  case 1: return powerFlag << 3 | secondHigh;
  case 2: return minuteLow;
  case 3: return tickedFlag << 3 | minuteHigh;
  case 4: return hourLow;
  case 5: return tickedFlag << 3 | pm << 2 | hourHigh;
  case 6: return dayLow;
  case 7: return tickedFlag << 3 | dayExtra << 2 | dayHigh;
  case 8: return monthLow;
  case 9: return tickedFlag << 3 | monthExtra << 1 | monthHigh;
  case 10: return yearLow;
  case 11: return yearHigh;
  case 12: return tickedFlag << 3 | weekday;
  case 13: return roundRequest << 3 | irqFlag << 2 | calendar << 1 | hold;
  case 14: return irqPeriod << 2 | irqDuty << 1 | irqMask;
  default: return test << 3 | hour24 << 2 | stop << 1 | pause;
  }
}

// All but `tickedFlag` and `irqFlag`, which only the chip itself sets.
void EpsonRTC::setContents(uint4 address, uint4 data) {
  // clang-format off
  switch (address) {
    case  0: secondLow  = data; break;
    // A field keeps only as many low bits as it is wide, so the nibble needs no masking: 0xd
    // leaves 5 in `secondHigh` and 1 in `powerFlag`.
    case  1: secondHigh = data; powerFlag = data >> 3; break;
    case  2: minuteLow  = data; break;
    case  3: minuteHigh = data; break;
    case  4: hourLow    = data; break;
    case  5: hourHigh   = data; pm = data >> 2; break;
    case  6: dayLow     = data; break;
    case  7: dayHigh    = data; dayExtra = data >> 2; break;
    case  8: monthLow   = data; break;
    case  9: monthHigh  = data; monthExtra = data >> 1; break;
    case 10: yearLow    = data; break;
    case 11: yearHigh   = data; break;
    case 12: weekday    = data; break;
    case 13: hold       = data; calendar = data >> 1; roundRequest = data >> 3; break;
    case 14: irqMask    = data; irqDuty = data >> 1; irqPeriod = data >> 2; break;
    case 15: pause      = data; stop = data >> 1; hour24 = data >> 2; test = data >> 3; break;
  }
  // clang-format on
}

uint4 EpsonRTC::rtcRead(uint4 address) {
  uint4 data = contents(address);
  if (address == 13) {
    // The mask hides the interrupt flag from the reader, yet the read clears it all the same.
    // `data` was fetched beforehand, so an unmasked flag is still seen once.
    if (irqMask) setBit(data, 2, 0);
    irqFlag = 0;
  }
  return data;
}

void EpsonRTC::rtcWrite(uint4 address, uint4 data) {
  bool held = hold;
  setContents(address, data);

  // Each way of counting hours holds the other's bit at 0.
  if (address == 5 || address == 15) {
    // Nothing is converted when the mode changes: going from 24 to 12 hours at 23 drops the upper
    // bit of the 2 and leaves 03.
    if (hour24) pm = 0;
    if (!hour24) hourHigh &= 1;
  }
  if (address == 15 && pause) setDigits(secondHigh, secondLow, 0);
  // Letting go of `hold` makes up for the second that `tick` put off. It is one flag and not a
  // count, so a longer hold still yields a single second.
  if (held && !hold && heldTick) {
    heldTick = false;
    tickSecond();
  }
}

void EpsonRTC::initialize() {
  for (uint address = 0; address < ClockImage::Nibbles; address++) setContents(address, 0);
  // `setContents` leaves these two alone, so they are cleared here. `powerFlag` has to follow the
  // loop, which writes 0 to it.
  tickedFlag = irqFlag = 0;
  powerFlag = 1;
  lastNibble = 0;
}

void EpsonRTC::load(const ClockImage& image) {
  // Not by `rtcWrite`, whose side effects could clear the seconds or count one up.
  for (uint address = 0; address < ClockImage::Nibbles; address++)
    setContents(address, image.nibble(address));
  // Five registers show this one flag in bit 3; register 3 stands for them here.
  tickedFlag = bit(image.nibble(3), 3);
  irqFlag = bit(image.nibble(13), 2);
  // Must come last: the ticks count on from the restored date and obey the restored `hour24` and
  // `calendar`.
  image.catchUp(*this);
}

void EpsonRTC::save(ClockImage& image) const {
  for (uint address = 0; address < ClockImage::Nibbles; address++)
    image.setNibble(address, contents(address));
  image.stamp();
}

void EpsonRTC::sync() {
  std::tm now = localTime();
  setDigits(secondHigh, secondLow, now.tm_sec);
  setDigits(minuteHigh, minuteLow, now.tm_min);
  // On the 12-hour clock, hour 0 gives 11 % 12 + 1 = 12, and hour 13 gives 24 % 12 + 1 = 1.
  setDigits(hourHigh, hourLow, hour24 ? now.tm_hour : (now.tm_hour + 11) % 12 + 1);
  if (!hour24) pm = now.tm_hour >= 12;
  setDigits(dayHigh, dayLow, now.tm_mday);
  setDigits(monthHigh, monthLow, now.tm_mon + 1);
  // `tm_year` counts from 1900, so 2024 is 124 and leaves 24.
  setDigits(yearHigh, yearLow, now.tm_year % 100);
  weekday = now.tm_wday;
  tickedFlag = 1;
}

}  // namespace SuperFamicom
