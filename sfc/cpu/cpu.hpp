// S-CPU: a 65816 with the console's master clock, 128 KiB of work RAM, eight DMA channels, the NMI and timer
// logic, a multiplier and divider, and the joypad reader.
//
// It is the scheduler's primary thread and runs ahead of the other chips, which catch up when it touches
// their registers and at the start of every line. Peripherals catch up after every step.
//
// On most of a line's 682 ticks nothing happens but the passing of time. The chip works out where on the
// line something next can, and crosses the stretch before it by addition.
#pragma once

#include <array>

#include "kesl/markup.hpp"
#include "kesl/vector.hpp"
#include "processor/wdc65816/wdc65816.hpp"
#include "sfc/ppu/counter.hpp"
#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct CPU final : Processor::WDC65816, Thread, PPUcounter {
  CPU();

  bool load(Markup::Node system);
  void power(bool reset);
  void serialize(serializer&);
  // Of a state taken inside a general DMA: what the DMA and the instruction that it holds up were doing.
  void serializeDmaRecord(serializer&);

  void idle() override;
  uint8 read(uint24 address) override;
  void write(uint24 address, uint8 data) override;
  const uint8* readRun(uint24 address, uint count) override;
  // Nothing sets the S-CPU's program counter while it reads: a load restarts its thread, and the replay of a
  // state saved inside a DMA hands back, where the DMA began, the registers that it had reached there.
  bool readsMayJump() const override { return false; }
  void lastCycle() override;
  bool interruptPending() const override { return stepDue & InterruptDue; }
  bool synchronizing() override;
  uint8 readDisassembler(uint24 address) override;

  // For whatever changes the conditions that the next event was worked out from.
  void replan() { quietUntil = plainUntil = ticksUntil = 0; }

  uint8 readDMA(uint24 address, uint8 data);
  void writeDMA(uint24 address, uint8 data);
  uint8 pio() const { return io.wrio; }
  bool joylatch() const { return io.joypadStrobe; }

  std::array<uint8, 128 * 1024> workRam{};
  vector<Thread*> coprocessorThreads;
  vector<Thread*> peripheralThreads;

private:
  static constexpr uint FastCycle = 6;
  static constexpr uint SlowCycle = 8;
  static constexpr uint JoypadCycle = 12;
  static constexpr uint JoypadPeriod = 256;
  static constexpr uint HdmaRunPosition = 1104;
  static constexpr uint ClocksPerDmaByte = 8;

  // The registers 43x0-43xF of one channel.
  struct Channel {
    uint8 readControl() const;
    void writeControl(uint8 data);
    uint8 bBusRegister(uint index) const;
    bool writesOnly(uint8 first, uint count) const;
    bool readsOnlyOpenBus() const;
    int direction() const;  // of the A-bus address
    uint24 tableEntry() const { return aBusBank << 16 | tableAddress; }
    bool hdmaActive() const { return hdmaEnable && !hdmaDone; }
    void serialize(serializer&);

    bool dmaEnable = false;
    bool hdmaEnable = false;
    bool bToA = true;
    bool indirectMode = true;
    bool spareBit = true;
    bool decrement = true;
    bool fixedAddress = true;
    uint3 mode = 7;
    uint8 bBusAddress = 0xff;
    uint16 aBusAddress = 0xffff;
    uint8 aBusBank = 0xff;
    uint16 byteCount = 0xffff;  // in HDMA, the address of the indirect data
    uint8 indirectBank = 0xff;
    uint16 tableAddress = 0xffff;
    uint8 lineCount = 0xff;
    uint8 spareByte = 0xff;
    bool hdmaDone = false;
    bool hdmaTransfer = false;
  };

  // cpu.cpp
  static void Enter();
  void main();
  bool runInstructions();
  template <typename MWord, typename XWord>
  bool runInstructions();
  void beginStep();
  void takeInterrupt(bool record);
  void enterInterrupt(uint16 vector, bool record);
  void mapBus();
  void resetRegisters();

  // timing.cpp
  bool plainCycle(uint clocks, uint count = 1);
  void skipPolls();
  void settle();
  void idleCycle();
  static bool multiplierPort(uint24 address);
  uint8 readMultiplier(uint24 address);
  void writeMultiplier(uint24 address, uint8 data);
  uint8 readCycle(uint24 address);
  uint8 recordedRead(uint24 address);
  uint8 busRead(uint24 address);
  void writeCycle(uint24 address, uint8 data);
  void beginCycle(uint clocks);
  void planCycles();
  void step(uint clocks);
  void pass(uint clocks);
  void stepByTicks(uint clocks);
  uint nextEvent() const;
  void scanline();
  void refresh();
  uint accessTime(uint24 address) const { return pageClocks[address >> 8]; }
  static uint accessTime(uint24 address, uint romAccessTime);
  void selectRomTiming() { pageClocks = PageClocks[io.romAccessTime == FastCycle].data(); }
  uint dmaPhase() const { return timing.clockCounter & 7; }

  // interrupts.cpp
  void sampleInterrupts();
  void latchInterrupts();
  bool timerMatches() const;
  uint nextInterruptEvent() const;
  void nmitimenUpdate(uint8 data);
  bool rdnmi();
  bool timeup();

  // io.cpp
  uint8 readAPU(uint24 address, uint8 data);
  void writeAPU(uint24 address, uint8 data);
  uint8 readCPU(uint24 address, uint8 data);
  void writeCPU(uint24 address, uint8 data);
  void setTimer(uint9& target, uint half, uint8 data);
  void joypadEdge();

  // dma.cpp
  void serviceDma();
  void requestHdmaInit();
  void requestHdmaRun();
  void serveRequests();
  uint nextDmaEvent() const;
  uint nextHdmaEvent() const;
  void alignToDma() { dmaStep(8 - dmaPhase()); }
  void finishDma();
  bool anyChannel(auto condition, uint first = 0) const;
  void dmaStep(uint clocks);
  static bool dmaAddressValid(uint24 address);
  static bool dmaTransferValid(uint8 bBusRegister, uint24 address);
  uint8 dmaRead(uint24 address);
  void dmaWrite(bool valid, uint24 address, uint8 data);
  void dmaOverhead();
  void dmaTransfer(bool bToA, uint8 bBusRegister, uint24 address);
  void dmaRun();
  void dmaChannels(uint first, uint index);
  bool endByte(Channel& channel);
  bool finishByte(Channel& channel);
  void dmaSafePoint(uint channel, uint index, bool writeDue = false, uint8 target = 0, bool valid = false,
                    uint8 data = 0);
  uint stretchOf(const Channel& channel) const;
  uint streamToVram(Channel& channel, uint index);
  uint streamToCgram(Channel& channel);
  uint streamFromOpenBus(Channel& channel, uint index);
  uint streamToBBus(Channel& channel, uint index);
  void hdmaInitReset();
  void hdmaInit();
  uint8 hdmaFetch(uint24 address);
  void hdmaUpdate(uint index);
  void hdmaRun();

  // serialization.cpp
  void keepRecord(bool interrupt);
  void replayToDma();
  bool replayed();
  uint8 replayRead();
  void resumeDma();

  uint revision = 2;
  // What the next step begins with: an interrupt or the power-on sequence, and the record of a general DMA
  // that the instruction which comes next will hold up.
  static constexpr uint8 InterruptDue = 1;
  static constexpr uint8 RecordDue = 2;
  uint8 stepDue = 0;
  bool interruptLock = false;  // no interrupt is latched before time has moved on
  bool powerOnDue = false;
  bool resetDue = false;  // never set; it has a byte in the save state

  // Positions on the current line; 0 means at once.
  uint quietUntil = 0;  // before it, ticks have nothing to do
  uint ticksUntil = 0;  // the same, leaving out the refresh, which waits for the end of a step
  uint plainUntil = 0;  // before it, neither have DMA and the multiplier
  uint unsettled = 0;   // clocks of plain cycles that the beam position has and the rest of the time not yet

  struct Timing {
    uint clockCounter = 0;
    uint accessClocks = 0;
    uint lineLength = 0;
    uint refreshPosition = 0;
    bool refreshDone = false;
    uint hdmaInitPosition = 0;
    bool hdmaInitDone = false;
    uint hdmaRunPosition = HdmaRunPosition;
    bool hdmaRunDone = false;
  } timing;

  // The way of an interrupt from its condition to the core.
  struct Interrupt {
    void serialize(serializer& s) { s(sampled, flag, edge, latched, held); }

    bool sampled = false;  // the condition at the previous sample
    bool flag = false;     // bit 7 of RDNMI or TIMEUP
    bool edge = false;     // waiting for the end of an instruction
    bool latched = false;  // waiting to be taken
    bool held = false;     // raised by the latest sample: a read cannot clear the flag yet
  } nmi, irq;

  struct Requests {
    bool dmaBusy = false;
    uint dmaClockCount = 0;
    bool dmaRequested = false;
    bool hdmaRequested = false;
    bool hdmaPhase = false;  // false: the frame's initialisation; true: a line's transfer
  } requests;

  struct Joypads {
    bool reading = false;
    bool readEnabled = false;
    uint step = 0;
    std::array<uint16, 4> joy{};
  } joypads;

  struct IO {
    uint17 wmadd;
    bool joypadStrobe = false;
    bool nmiEnabled = false;
    bool hTimerEnabled = false;
    bool vTimerEnabled = false;
    bool joypadAutoRead = false;
    uint8 wrio = 0xff;
    uint9 htime = 0x1ff;
    uint9 vtime = 0x1ff;
    uint romAccessTime = SlowCycle;
  } io;

  // The clocks of a bus cycle by page of the address space, with slow ROM and with fast ROM.
  using PageTimes = std::array<std::array<uint8, (1 << 24) / 256>, 2>;
  static const PageTimes PageClocks;
  const uint8* pageClocks = PageClocks[0].data();  // those of the ROM timing that MEMSEL selects

  // Multiplies and divides one bit per bus cycle; programs can read the partial results. Each bus cycle only
  // adds to `owed`, and the steps are taken when the registers are next read or written or the state saved.
  struct ALU {
    void multiply(uint8 multiplier);
    void divide(uint8 divisor);
    void catchUp();
    void step();
    bool busy() const { return multiplySteps || divideSteps; }

    uint8 wrmpya = 0xff;
    uint8 wrmpyb = 0xff;
    uint16 wrdiva = 0xffff;
    uint8 wrdivb = 0xff;
    uint16 rddiv = 0;
    uint16 rdmpy = 0;
    uint multiplySteps = 0;
    uint divideSteps = 0;
    uint shift = 0;
    uint owed = 0;  // bus cycles whose steps have not been taken
  } alu;

  std::array<Channel, 8> channels;

  // DMA writes each byte while it reads the next.
  struct PendingWrite {
    bool valid = false;
    uint address = 0;
    uint8 data = 0;
  } pendingWrite;

  // A general DMA may outlast a frame, so a state may be taken inside it, between two bytes. After loading,
  // the thread starts afresh at the top of its loop: the instruction or interrupt entry that the DMA holds up
  // is run again from its registers at the start, its bus cycles taking no time and doing nothing and its
  // reads giving what they gave before, until the cycle at which the DMA began; there the DMA goes on from
  // where it stood. So from MDMAEN on, the instruction in which the DMA will begin is recorded.
  struct DmaRecord {
    enum class Stage : uint8 {
      None,
      Due,        // a DMA has been asked for; the next instruction boundary keeps the registers
      InDma,      // the DMA of a kept record is running, and may stop between bytes
      Kept,       // the registers are kept, and the cycles before the DMA are logged
      Replaying,  // after loading, on the way back to the DMA
    };
    static constexpr uint Capacity = 8;  // cycles; the DMA begins within two of MDMAEN

    Stage stage = Stage::None;
    Registers registers;     // at the start of the instruction or interrupt entry
    bool interrupt = false;  // an interrupt entry, through `registers.vector`
    uint8 cycles = 0;        // the bus cycles before the DMA
    uint8 readCount = 0;
    std::array<uint8, Capacity> reads{};
    uint8 channel = 0;      // where the DMA stood
    uint8 index = 0;        // of the next byte in the channel's transfer pattern
    bool writeDue = false;  // the byte last read is still to go to the B bus
    uint8 writeTarget = 0;
    bool writeValid = false;
    uint8 writeData = 0;

    // While replaying: the cycles and reads given so far, and the registers and the lock as loaded.
    uint8 cyclesReplayed = 0;
    uint8 readsReplayed = 0;
    Registers live;
    bool liveLock = false;
  } dma;
  using DmaStage = DmaRecord::Stage;
};

extern CPU cpu;

}  // namespace SuperFamicom
