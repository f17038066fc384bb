// The counters and their digits. A counter that was written past its limit rolls over at its next tick.
#include <algorithm>
#include <chrono>

#include "sfc/coprocessor/sharprtc/sharprtc.hpp"

namespace SuperFamicom {

namespace {

constexpr uint8 daysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The difference may wrap below zero, but the unsigned sum comes out right: 47 with digit 3 gives
// 43. A digit above 9 carries into the tens.
void setUnits(uint32& value, uint digit) { value += digit - value % 10; }
void setTens(uint32& value, uint digit) { value = digit * 10 + value % 10; }

}  // namespace

// The month is a single digit of up to 12. The year takes three and counts from FirstYear, so 2024
// is held as 1024 and reads as 4, 2 and 10.
uint4 SharpRTC::rtcRead(uint4 digit) const {
  switch (digit) {
  case 0: return second % 10;
  case 1: return second / 10;
  case 2: return minute % 10;
  case 3: return minute / 10;
  case 4: return hour % 10;
  case 5: return hour / 10;
  case 6: return day % 10;
  case 7: return day / 10;
  case 8: return month;
  case 9: return year % 10;
  case 10: return year / 10 % 10;
  case 11: return year / 100;
  case 12: return weekday;
  default: return 0;
  }
}

void SharpRTC::rtcWrite(uint4 digit, uint4 data) {
  switch (digit) {
  case 0: setUnits(second, data); break;
  case 1: setTens(second, data); break;
  case 2: setUnits(minute, data); break;
  case 3: setTens(minute, data); break;
  case 4: setUnits(hour, data); break;
  case 5: setTens(hour, data); break;
  case 6: setUnits(day, data); break;
  case 7: setTens(day, data); break;
  case 8: month = data; break;
  case 9: setUnits(year, data); break;
  // Only the middle digit changes: 995 with data 2 becomes 900 + 20 + 5 = 925.
  case 10: year = year - year % 100 + data * 10 + year % 10; break;
  case 11: year = data * 100 + year % 100; break;
  case 12: weekday = data; break;
  }
}

void SharpRTC::tickSecond() {
  if (++second < 60) return;
  second = 0;
  tickMinute();
}

void SharpRTC::tickMinute() {
  if (++minute < 60) return;
  minute = 0;
  tickHour();
}

void SharpRTC::tickHour() {
  if (++hour < 24) return;
  hour = 0;
  tickDay();
}

void SharpRTC::tickDay() {
  bool leapDay = month == 2 && std::chrono::year(FirstYear + year).is_leap();
  // The month can be 0 after initialize(), or 13 to 15 if so written. The unsigned remainder keeps
  // the index inside the table: month 0 wraps to entry 3, which has 30 days.
  uint length = daysInMonth[(month - 1) % 12] + leapDay;
  // Days start at 1, so the old value is compared: in a month of 31 days, 30 becomes 31 and stays,
  // while 31 goes on to the reset.
  if (day++ < length) return;
  day = 1;
  tickMonth();
}

void SharpRTC::tickMonth() {
  if (month++ < 12) return;
  month = 1;
  tickYear();
}

// The year wraps at twelve bits, from 4095 to 0, the same range that serialize() enforces on
// loading.
void SharpRTC::tickYear() { year = uint12(year + 1); }

// By the Gregorian calendar throughout. A day past the end of its month counts on into the next.
uint SharpRTC::calculateWeekday(uint year, uint month, uint day) {
  namespace chrono = std::chrono;
  // Month and day may be 0 here, which is no calendar date; the clamps make them January and the
  // 1st.
  chrono::sys_days first = chrono::year(year) / chrono::month(std::clamp(month, 1u, 12u)) / 1;
  return chrono::weekday(first + chrono::days(std::clamp(day, 1u, 31u) - 1)).c_encoding();
}

}  // namespace SuperFamicom
