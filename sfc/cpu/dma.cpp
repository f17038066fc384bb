// DMA and HDMA between the A bus (the 24-bit space) and the B bus (2100-21FF). Both run at the start of one
// of the core's bus cycles, so the core stands still while every other chip goes on.
#include <algorithm>
#include <functional>

#include "sfc/cpu/cpu.hpp"
#include "sfc/memory/bus.hpp"
#include "sfc/ppu/ppu.hpp"

namespace SuperFamicom {

namespace {

constexpr uint BBus = 0x2100;
constexpr uint8 VMDATAL = 0x18;  // and VMDATAH after it
constexpr uint8 CGDATA = 0x22;

// By transfer mode: the bytes in one HDMA unit, and the registers that consecutive bytes go to.
constexpr uint8 transferLength[8] = {1, 2, 2, 4, 4, 4, 2, 4};
constexpr uint8 transferPattern[8][4] = {
    {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 0, 0}, {0, 0, 1, 1},
    {0, 1, 2, 3}, {0, 1, 0, 1}, {0, 0, 0, 0}, {0, 0, 1, 1},
};

}  // namespace

uint8 CPU::Channel::bBusRegister(uint index) const { return bBusAddress + transferPattern[mode][index % 4]; }

bool CPU::Channel::readsOnlyOpenBus() const {
  return bToA && std::ranges::all_of(transferPattern[mode],
                                     [&](uint8 offset) { return PPU::writeOnly(bBusAddress + offset); });
}

// Whether every byte goes to one of `count` registers from `first` on.
bool CPU::Channel::writesOnly(uint8 first, uint count) const {
  return !bToA && std::ranges::all_of(transferPattern[mode], [&](uint8 offset) {
    return uint8(bBusAddress + offset - first) < count;
  });
}

bool CPU::anyChannel(auto condition, uint first) const {
  return std::ranges::any_of(channels.begin() + first, channels.end(), std::mem_fn(condition));
}

// A request is taken up at one bus cycle and served at the next.
void CPU::serviceDma() {
  if (requests.dmaBusy && (requests.dmaRequested || requests.hdmaRequested)) serveRequests();

  if (!timing.hdmaInitDone && hcounter() >= timing.hdmaInitPosition) requestHdmaInit();
  if (!timing.hdmaRunDone && hcounter() >= timing.hdmaRunPosition) requestHdmaRun();
  if (!requests.dmaBusy && (requests.dmaRequested || requests.hdmaRequested)) {
    requests.dmaClockCount = 0;
    requests.dmaBusy = true;
    // Taken up in an instruction's last cycle, a DMA begins with the next one, which is to be recorded.
    if (dma.stage == DmaStage::Due) stepDue |= RecordDue;
  }
}

[[gnu::noinline]] void CPU::requestHdmaInit() {
  timing.hdmaInitDone = true;
  hdmaInitReset();
  if (!anyChannel(&Channel::hdmaEnable)) return;
  requests.hdmaRequested = true;
  requests.hdmaPhase = false;
}

[[gnu::noinline]] void CPU::requestHdmaRun() {
  timing.hdmaRunDone = true;
  if (anyChannel(&Channel::hdmaActive)) requests.hdmaRequested = requests.hdmaPhase = true;
}

// The first position on this line at which a bus cycle would find DMA work to do.
uint CPU::nextDmaEvent() const {
  if (requests.dmaBusy || requests.dmaRequested || requests.hdmaRequested) return 0;
  return nextHdmaEvent();
}

uint CPU::nextHdmaEvent() const {
  return std::min(timing.hdmaInitDone ? ClocksPerLine : timing.hdmaInitPosition,
                  timing.hdmaRunDone ? ClocksPerLine : timing.hdmaRunPosition);
}

[[gnu::noinline]] void CPU::serveRequests() {
  // HDMA that cuts into a general DMA finds the clock aligned already, and leaves the ending to it.
  if (std::exchange(requests.hdmaRequested, false) && anyChannel(&Channel::hdmaEnable)) {
    if (!anyChannel(&Channel::dmaEnable)) alignToDma();
    requests.hdmaPhase ? hdmaRun() : hdmaInit();
    if (!anyChannel(&Channel::dmaEnable)) finishDma();
  }
  if (!std::exchange(requests.dmaRequested, false)) return;
  // Only a DMA that begins in the instruction after the one that asked for it has a record.
  bool recorded = std::exchange(dma.stage, DmaStage::None) == DmaStage::Kept;
  if (!anyChannel(&Channel::dmaEnable)) return;
  if (recorded) dma.stage = DmaStage::InDma;
  alignToDma();
  dmaRun();
  finishDma();
}

// The core resumes on a whole multiple of the cycle that was held up.
void CPU::finishDma() {
  step(timing.accessClocks - requests.dmaClockCount % timing.accessClocks);
  requests.dmaBusy = false;
}

void CPU::dmaStep(uint clocks) {
  requests.dmaClockCount += clocks;
  step(clocks);
}

// The A bus reaches neither the B bus nor the S-CPU's own registers.
bool CPU::dmaAddressValid(uint24 address) {
  return (address & 0x40ff00) != 0x2100 && (address & 0x40fe00) != 0x4000 && (address & 0x40ffe0) != 0x4200 &&
         (address & 0x40ff80) != 0x4300;
}

// Work RAM cannot answer on both buses at once.
bool CPU::dmaTransferValid(uint8 bBusRegister, uint24 address) {
  return bBusRegister != 0x80 || ((address & 0xfe0000) != 0x7e0000 && (address & 0x40e000) != 0);
}

// A slot on the A bus. The byte is read in the middle of it, which only matters if something else happens.
inline uint8 CPU::dmaRead(uint24 address) {
  const uint8* memory = bus.readable(address);
  if (memory && hcounter() + 8u < quietUntil) [[likely]] {
    dmaStep(8);
    return r.mdr = *memory;
  }
  dmaStep(4);
  r.mdr = dmaAddressValid(address) ? bus.read(address, r.mdr) : 0;
  dmaStep(4);
  return r.mdr;
}

// 2100-213F of the B bus are the S-PPU's alone: it maps them at power, after the cartridge, and nothing after
// it maps over them. A byte for one of them is handed to it without the bus's lookup.
inline void CPU::dmaWrite(bool valid, uint24 address, uint8 data) {
  if (pendingWrite.valid) {
    if ((pendingWrite.address & ~0x3fu) == BBus) {
      ppu.writeIO(pendingWrite.address, pendingWrite.data);
    } else {
      bus.write(pendingWrite.address, pendingWrite.data);
    }
  }
  pendingWrite = {valid, address, data};
}

// A slot that moves nothing new, in which the last byte's write completes.
void CPU::dmaOverhead() {
  dmaStep(8);
  dmaWrite(false, 0, 0);
}

inline void CPU::dmaTransfer(bool bToA, uint8 bBusRegister, uint24 address) {
  bool valid = dmaTransferValid(bBusRegister, address);
  if (bToA) {
    dmaStep(4);
    r.mdr = valid ? bus.read(BBus | bBusRegister, r.mdr) : 0;
    dmaStep(4);
    dmaWrite(dmaAddressValid(address), address, r.mdr);
  } else {
    dmaWrite(valid, BBus | bBusRegister, dmaRead(address));
  }
}

[[gnu::noinline]] void CPU::dmaRun() {
  dmaOverhead();
  serviceDma();
  dmaChannels(0, 0);
}

// From the channel `first` on, whose next byte is `index` of its transfer pattern. A DMA that goes on from a
// state may first have the write of a byte to make.
void CPU::dmaChannels(uint first, uint index) {
  for (uint number = first; number < channels.size(); number++, index = 0) {
    Channel& channel = channels[number];
    if (!channel.dmaEnable) continue;
    bool toVram = channel.writesOnly(VMDATAL, 2);
    bool toCgram = channel.writesOnly(CGDATA, 1);
    bool fromOpenBus = channel.readsOnlyOpenBus();
    bool more = number != first || !dma.writeDue || finishByte(channel);
    while (more) {
      if (dma.stage == DmaStage::InDma && scheduler.safePointWanted()) [[unlikely]]
        dmaSafePoint(number, index);
      uint moved = toVram        ? streamToVram(channel, index)
                   : toCgram     ? streamToCgram(channel)
                   : fromOpenBus ? streamFromOpenBus(channel, index)
                                 : 0;
      if (!moved && !channel.bToA) moved = streamToBBus(channel, index);
      index += moved;
      channel.byteCount -= moved;
      uint24 address = channel.aBusBank << 16 | channel.aBusAddress;
      if (!channel.fixedAddress) channel.aBusAddress += channel.decrement ? -1 : 1;
      uint8 target = channel.bBusRegister(index++);
      if (channel.bToA) {
        dmaTransfer(true, target, address);
      } else {
        // A write to the B bus may have caught another chip up to this one, which then waits for it to go on,
        // so the DMA may also wait once the next byte has been read.
        bool valid = dmaTransferValid(target, address);
        uint8 data = dmaRead(address);
        if (dma.stage == DmaStage::InDma && scheduler.safePointWanted()) [[unlikely]]
          dmaSafePoint(number, index, true, target, valid, data);
        dmaWrite(valid, BBus | target, data);
      }
      more = endByte(channel);
    }
    dmaOverhead();
    serviceDma();
    channel.dmaEnable = false;
  }
  dma.stage = DmaStage::None;
  interruptLock = true;
}

bool CPU::endByte(Channel& channel) {
  if (requests.dmaRequested || requests.hdmaRequested || hcounter() >= nextHdmaEvent()) serviceDma();
  return channel.dmaEnable && --channel.byteCount;
}

// The byte read last goes where it was read for.
bool CPU::finishByte(Channel& channel) {
  dma.writeDue = false;
  dmaWrite(dma.writeValid, BBus | dma.writeTarget, dma.writeData);
  return endByte(channel);
}

// The rest of the DMA is in the channels' registers and the record: between two bytes, or between a byte's
// read and its write to `target`.
void CPU::dmaSafePoint(uint channel, uint index, bool writeDue, uint8 target, bool valid, uint8 data) {
  settle();
  dma.channel = channel;
  dma.index = index % 4;
  dma.writeDue = writeDue;
  dma.writeTarget = target;
  dma.writeValid = valid;
  dma.writeData = data;
  scheduler.synchronize();
  dma.writeDue = false;
}

// A stretch of DMA in which each byte is only its time and what it does to two plain places, so that the
// S-PPU need not catch up for it. That is exact as long as nothing else can happen meanwhile: the stretch
// ends before the next HDMA, interrupt, refresh or peripheral event, and inside the line, before whose end no
// other chip runs but the S-PPU, and that one only to catch up; and the A bus side is a page of plain memory,
// which nobody else can change or watch while the S-CPU waits on its DMA. The last byte is still waiting to
// be written at the end of it, as in the ordinary path, which is left the channel's last byte, and every byte
// that has to wait for a request. Returns the bytes that it may take.
uint CPU::stretchOf(const Channel& channel) const {
  constexpr uint LineEndMargin = 16;  // the S-PPU may be a step ahead of this chip's beam
  if (requests.dmaRequested || requests.hdmaRequested) return 0;
  uint end = std::min({quietUntil, nextHdmaEvent(), lineClocks() - LineEndMargin});
  if (hcounter() + ClocksPerDmaByte >= end) return 0;
  uint bytes = (end - 1 - hcounter()) / ClocksPerDmaByte;
  bytes = std::min(bytes, (channel.byteCount ? channel.byteCount : 0x10000u) - 1);
  if (channel.fixedAddress) return bytes;
  uint offset = channel.aBusAddress % 256;  // within a page of the bus, which `readable` vouches for whole
  return std::min(bytes, channel.decrement ? offset + 1 : 256 - offset);
}

// From plain memory to any register of the B bus. Each byte is read and written at its own time, and through
// the bus, as in the ordinary path; only the checks between bytes for DMA work are left out, as none can come
// up before the end of the stretch. A register that the bus reaches may still want this chip's ticks, which
// end the stretch at once.
uint CPU::streamToBBus(Channel& channel, uint index) {
  if (!bus.readable(channel.aBusBank << 16 | channel.aBusAddress)) return 0;
  uint bytes = stretchOf(channel);
  int direction = channel.direction();
  for (uint byte = 0; byte < bytes; byte++) {
    uint24 address = channel.aBusBank << 16 | channel.aBusAddress;
    const uint8* memory = bus.readable(address);
    if (!memory || hcounter() + ClocksPerDmaByte >= quietUntil) return byte;
    channel.aBusAddress += direction;
    dmaStep(ClocksPerDmaByte);
    r.mdr = *memory;
    uint8 target = channel.bBusRegister(index + byte);
    dmaWrite(dmaTransferValid(target, address), BBus | target, r.mdr);
  }
  return bytes;
}

int CPU::Channel::direction() const { return fixedAddress ? 0 : decrement ? -1 : 1; }

// Into video RAM, while the S-PPU either draws, and loses what it is sent, or rests in the vertical blank and
// needs no catching up to take it.
uint CPU::streamToVram(Channel& channel, uint index) {
  bool lost = ppu.dropsVramWritesAround(vcounter());
  if (!lost && !ppu.takesVramWritesAround(vcounter())) return 0;
  if (pendingWrite.valid && (pendingWrite.address & ~1u) != (BBus | VMDATAL)) return 0;
  const uint8* source = bus.readable(channel.aBusBank << 16 | channel.aBusAddress);
  uint bytes = source ? stretchOf(channel) : 0;
  if (bytes == 0) return 0;

  // The waiting byte and all but the last of the stretch are written, each to VMDATAL or VMDATAH.
  uint last = index + bytes - 1;
  int direction = channel.direction();
  if (lost) {
    uint high = pendingWrite.valid && pendingWrite.address & 1;
    for (uint slot = 0; slot < 4; slot++) {
      if (channel.bBusRegister(slot) & 1) high += (last + 3 - slot) / 4 - (index + 3 - slot) / 4;
    }
    ppu.dropVramWrites(pendingWrite.valid + bytes - 1 - high, high);
    dmaStep(bytes * ClocksPerDmaByte);
  } else {
    // Each write lands at the end of the next byte's slot. Where a fetch could see it, time is passed on
    // and the S-PPU catches up first.
    uint clocks = 0;
    for (uint byte = index; byte <= last; byte++) {
      clocks += ClocksPerDmaByte;
      if (pendingWrite.valid && !ppu.writeVramInBlank(pendingWrite.address & 1, pendingWrite.data)) {
        dmaStep(std::exchange(clocks, 0));
        ppu.writeVramCaughtUp(pendingWrite.address & 1, pendingWrite.data);
      }
      pendingWrite = {true, BBus | channel.bBusRegister(byte), source[int(byte - index) * direction]};
    }
    dmaStep(clocks);
  }

  r.mdr = source[int(bytes - 1) * direction];
  pendingWrite = {true, BBus | channel.bBusRegister(last), r.mdr};
  channel.aBusAddress += int(bytes) * direction;
  return bytes;
}

// Into palette memory. Each byte is still written at its own time, as the S-PPU must draw the picture up to
// the beam with the colours that it had there, and the second byte of a colour lands wherever the drawing
// last looked; only the way through the bus is left out.
uint CPU::streamToCgram(Channel& channel) {
  if (pendingWrite.valid && pendingWrite.address != (BBus | CGDATA)) return 0;
  const uint8* source = bus.readable(channel.aBusBank << 16 | channel.aBusAddress);
  uint bytes = source ? stretchOf(channel) : 0;
  if (bytes == 0) return 0;

  // Each write lands at the end of the next byte's slot, and the last one at the end of the stretch.
  if (uint until = hcounter() + bytes * ClocksPerDmaByte; bytes > 1) {
    if (uint end = ppu.drawLayersAhead(until); end < until) bytes = (end - hcounter()) / ClocksPerDmaByte + 1;
  }
  // Only the second byte of a colour needs the S-PPU to have caught up, so time is passed on then.
  int direction = channel.direction();
  uint clocks = 0;
  for (uint byte = 0; byte < bytes; byte++) {
    clocks += ClocksPerDmaByte;
    if (pendingWrite.valid) {
      if (ppu.completesColor()) dmaStep(std::exchange(clocks, 0));
      ppu.writeCgramData(pendingWrite.data);
    }
    pendingWrite = {true, BBus | CGDATA, source[int(byte) * direction]};
  }
  dmaStep(clocks);

  r.mdr = pendingWrite.data;
  channel.aBusAddress += int(bytes) * direction;
  return bytes;
}

// From the S-PPU's write-only registers, which give an open-bus byte, to plain memory.
uint CPU::streamFromOpenBus(Channel& channel, uint index) {
  uint24 address = channel.aBusBank << 16 | channel.aBusAddress;
  if (!bus.readable(address) || !dmaAddressValid(address)) return 0;
  if (pendingWrite.valid && !bus.readable(pendingWrite.address)) return 0;
  uint bytes = stretchOf(channel);
  if (bytes == 0) return 0;

  auto put = [](uint24 address, uint8 data) {
    if (uint8* memory = bus.writable(address)) *memory = data;
  };
  if (pendingWrite.valid) put(pendingWrite.address, pendingWrite.data);
  int direction = channel.direction();
  for (uint byte = index;; byte++) {
    r.mdr = ppu.readWriteOnly(channel.bBusRegister(byte), r.mdr);
    if (byte == index + bytes - 1) break;
    put(address, r.mdr);
    address = channel.aBusBank << 16 | uint16(address + direction);
  }

  pendingWrite = {true, address, r.mdr};
  channel.aBusAddress += int(bytes) * direction;
  dmaStep(bytes * ClocksPerDmaByte);
  return bytes;
}

void CPU::hdmaInitReset() {
  for (Channel& channel : channels) channel.hdmaDone = channel.hdmaTransfer = false;
}

void CPU::hdmaInit() {
  dmaOverhead();
  for (uint index = 0; index < channels.size(); index++) {
    Channel& channel = channels[index];
    channel.hdmaTransfer = true;
    if (!channel.hdmaEnable) continue;
    channel.dmaEnable = false;
    channel.tableAddress = channel.aBusAddress;
    channel.lineCount = 0;
    hdmaUpdate(index);
  }
  interruptLock = true;
}

uint8 CPU::hdmaFetch(uint24 address) {
  uint8 data = dmaRead(address);
  dmaWrite(false, 0, 0);
  return data;
}

// The table is read on every line, but the byte counts only when the entry has run out.
void CPU::hdmaUpdate(uint index) {
  Channel& channel = channels[index];
  uint8 header = hdmaFetch(channel.tableEntry());
  if (channel.lineCount & 0x7f) return;

  channel.lineCount = header;
  channel.tableAddress++;
  channel.hdmaDone = header == 0;
  channel.hdmaTransfer = !channel.hdmaDone;
  if (!channel.indirectMode) return;

  // The address is shifted in from the top; the last channel to end stops after one byte.
  channel.byteCount = hdmaFetch(channel.tableEntry()) << 8;
  channel.tableAddress++;
  if (channel.hdmaDone && !anyChannel(&Channel::hdmaActive, index + 1)) return;
  channel.byteCount = hdmaFetch(channel.tableEntry()) << 8 | channel.byteCount >> 8;
  channel.tableAddress++;
}

void CPU::hdmaRun() {
  dmaOverhead();
  for (Channel& channel : channels) {
    if (!channel.hdmaActive()) continue;
    channel.dmaEnable = false;
    if (!channel.hdmaTransfer) continue;
    for (uint index = 0; index < transferLength[channel.mode]; index++) {
      uint24 address = channel.indirectMode ? channel.indirectBank << 16 | channel.byteCount++
                                            : channel.aBusBank << 16 | channel.tableAddress++;
      dmaTransfer(channel.bToA, channel.bBusRegister(index), address);
    }
  }
  for (uint index = 0; index < channels.size(); index++) {
    Channel& channel = channels[index];
    if (!channel.hdmaActive()) continue;
    channel.hdmaTransfer = bit(--channel.lineCount, 7);
    hdmaUpdate(index);
  }
  interruptLock = true;
}

}  // namespace SuperFamicom
