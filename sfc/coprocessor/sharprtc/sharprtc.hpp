// Sharp real-time clock: a battery-backed calendar, read as thirteen digits at one 4-bit port and commanded
// at the next. Runs at 1 Hz on its own thread; time spent switched off is added at load.
#pragma once

#include "sfc/coprocessor/clock-image.hpp"

namespace SuperFamicom {

struct SharpRTC final : Thread {
  void power();
  void serialize(serializer&);

  uint8 read(uint24 address, uint8 data);
  void write(uint24 address, uint8 data);

  void initialize();
  void load(const ClockImage&);
  void save(ClockImage&) const;
  // Takes the host's local time.
  void sync();

  void tickSecond();
  void tickMinute();
  void tickHour();
  void tickDay();

private:
  enum class State : uint32 { Ready, Command, Read, Write };

  static constexpr int Digits = 13;
  static constexpr int WeekdayDigit = 12;
  static constexpr uint FirstYear = 1000;

  static void Enter();
  void main();
  void command(uint4 data);
  uint4 rtcRead(uint4 digit) const;
  void rtcWrite(uint4 digit, uint4 data);
  void tickMonth();
  void tickYear();
  static uint calculateWeekday(uint year, uint month, uint day);

  State state = State::Ready;
  int32 index = 0;  // of the next digit; -1 stands for the mark before the first

  uint32 second = 0;
  uint32 minute = 0;
  uint32 hour = 0;
  uint32 day = 0;
  uint32 month = 0;
  uint32 year = 0;     // counted from FirstYear
  uint32 weekday = 0;  // 0 is Sunday; worked out when the date is set, and not counted
};

extern SharpRTC sharprtc;

}  // namespace SuperFamicom
