// The BCD counters. Their carry logic decodes only the bits that a valid date needs, which decides where a
// digit that is not valid goes next.
#include "sfc/coprocessor/epsonrtc/epsonrtc.hpp"

namespace SuperFamicom {

namespace {

// By the month's two digits as one BCD number.
// clang-format off
constexpr uint8 daysInMonth[32] = {
  30, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 30, 31, 30,
  31, 30, 31, 30, 31, 30, 31, 30, 31, 30, 31, 30, 31, 30, 31, 30,
};
// clang-format on

bool carries(uint4 digit) { return digit >= 9 && digit != 12; }

// A carry clears the upper three bits, while the lowest toggles as it always does.
void wrapRound(uint4& digit) { digit = ~digit & 1; }

// Each of these two counts one up and answers whether it carried.
bool countDigit(uint4& digit) {
  bool carry = carries(digit);
  if (carry) wrapRound(digit);
  if (!carry) digit++;
  return carry;
}

bool countToSixty(uint3& tens, uint4& units) {
  if (!countDigit(units)) return false;
  units = 0;
  bool carry = tens >= 5;
  tens = carry ? 0 : tens + 1;
  return carry;
}

}  // namespace

void EpsonRTC::tickSecond() {
  if (countToSixty(secondHigh, secondLow)) tickMinute();
}

void EpsonRTC::tickMinute() {
  if (countToSixty(minuteHigh, minuteLow)) tickHour();
}

void EpsonRTC::tickHour() { hour24 ? tickHour24() : tickHour12(); }

void EpsonRTC::tickHour24() {
  if (hourHigh >= 2 && (hourLow == 3 || hourLow & 4)) {
    wrapRound(hourLow);
    hourHigh = 0;
    tickDay();
  } else if (countDigit(hourLow)) {
    hourHigh++;
  }
}

// Eleven is followed by twelve of the other half of the day, and twelve by one.
void EpsonRTC::tickHour12() {
  if (hourHigh == 0) {
    if (countDigit(hourLow)) hourHigh = 1;
    return;
  }
  pm ^= hourLow & 1;
  if (hourLow & 2 || carries(hourLow)) {
    wrapRound(hourLow);
    hourHigh ^= 1;
  } else {
    hourLow++;
  }
  if (hourLow % 2 == 0 && !pm) tickDay();
}

void EpsonRTC::tickDay() {
  if (!calendar) return;
  weekday = weekday == 6 ? 0 : weekday + 1;
  if (lastDayOfMonth()) {
    dayLow = 1;
    dayHigh = 0;
    tickMonth();
  } else if (countDigit(dayLow)) {
    dayHigh++;
  }
}

bool EpsonRTC::lastDayOfMonth() const {
  uint month = monthHigh << 4 | monthLow;
  bool leapDay = month == 2 && (yearHigh * 10 + yearLow) % 4 == 0;
  switch (daysInMonth[month] + leapDay) {
  case 28: return dayHigh == 3 || (dayHigh == 2 && dayLow >= 8);
  case 29: return dayHigh == 3 || (dayHigh == 2 && carries(dayLow));
  case 30: return dayHigh == 3 || (dayHigh == 2 && (dayLow == 10 || dayLow == 14));
  default: return dayHigh == 3 && dayLow & 3;
  }
}

void EpsonRTC::tickMonth() {
  if (monthHigh && monthLow & 2) {
    wrapRound(monthLow);
    monthHigh = 0;
    tickYear();
  } else if (countDigit(monthLow)) {
    monthHigh++;
  }
}

void EpsonRTC::tickYear() {
  if (countDigit(yearLow)) countDigit(yearHigh);
}

}  // namespace SuperFamicom
