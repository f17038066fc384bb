// Epson real-time clock: sixteen 4-bit registers that hold a battery-backed BCD calendar and its controls.
// The S-CPU reaches them a nibble at a time through three ports: chip select, data and a ready flag.
// Its thread divides 2^21 Hz down to seconds; time spent switched off is added at load.
// The periodic interrupt is only a flag: its pin is not wired to the S-CPU.
#pragma once

#include "sfc/coprocessor/clock-image.hpp"

namespace SuperFamicom {

struct EpsonRTC final : Thread {
  void power();
  void serialize(serializer&);

  uint8 read(uint24 address, uint8 data);
  void write(uint24 address, uint8 data);

  // As after a change of battery.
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
  enum class State : uint32 { Mode, Seek, Read, Write };
  enum Period : uint { Fraction, EverySecond, EveryMinute, Longest };

  static constexpr uint Frequency = 1 << 21;
  static constexpr uint BusyClocks = 8;

  // epsonrtc.cpp
  static void Enter();
  void main();
  void beginSecond();
  void roundSeconds();
  void duty();
  void irq(Period);
  void tick();
  void rtcReset();
  uint4 serialRead();
  void serialWrite(uint4 data);
  void beginWait();

  // registers.cpp
  uint4 contents(uint4 address) const;
  void setContents(uint4 address, uint4 data);
  uint4 rtcRead(uint4 address);
  void rtcWrite(uint4 address, uint4 data);

  // calendar.cpp
  void tickHour24();
  void tickHour12();
  bool lastDayOfMonth() const;
  void tickMonth();
  void tickYear();

  // The divider.
  uint21 clocks;
  uint32 seconds = 0;
  bool heldTick = false;  // a second has passed during `hold`

  // The serial interface.
  uint2 chipSelect;
  State state = State::Mode;
  uint4 lastNibble;
  uint4 index;
  uint32 wait = 0;  // clocks until `ready`
  bool ready = false;

  // Registers 0-12: the time and date.
  uint4 secondLow;
  uint3 secondHigh;
  uint1 powerFlag;  // the battery has failed
  uint4 minuteLow;
  uint3 minuteHigh;
  uint1 tickedFlag;  // the time has changed since the chip was last deselected
  uint4 hourLow;
  uint2 hourHigh;
  uint1 pm;
  uint4 dayLow;
  uint2 dayHigh;
  uint1 dayExtra;
  uint4 monthLow;
  uint1 monthHigh;
  uint2 monthExtra;
  uint4 yearLow;
  uint4 yearHigh;
  uint3 weekday;

  // Registers 13-15: control.
  uint1 hold;
  uint1 calendar;
  uint1 irqFlag;
  uint1 roundRequest;
  uint1 irqMask;
  uint1 irqDuty;
  uint2 irqPeriod;
  uint1 pause;
  uint1 stop;
  uint1 hour24;
  uint1 test;
};

extern EpsonRTC epsonrtc;

}  // namespace SuperFamicom
