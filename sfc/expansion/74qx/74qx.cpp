#include "sfc/expansion/74qx/74qx.hpp"

#include <algorithm>
#include <utility>

#include "emulator/platform.hpp"
#include "kesl/file.hpp"
#include "kesl/path.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/memory/bus.hpp"

namespace SuperFamicom {

namespace {

constexpr char Window[] = "00-3f,80-bf:2184-21ff";
constexpr char VectorWindow[] = "00:fffc-fffd";

constexpr uint8 JumpThroughResetVector[] = {0x6c, 0xfc, 0xff};
constexpr uint8 Stop = 0xdb;

}  // namespace

S74QX::S74QX() {
  create(Enter, Frequency);
  resetVector[0] = bus.read(0xfffc, 0);
  resetVector[1] = bus.read(0xfffd, 0);
  for (auto window : {Window, VectorWindow}) bus.map({&S74QX::read, this}, {&S74QX::write, this}, window);

  bootRam.fill(Stop);
  std::ranges::copy(JumpThroughResetVector, bootRam.begin());
  loadFiles();
}

// The bus cannot give an address back to its earlier owner, so a copy of the vector stays behind.
S74QX::~S74QX() {
  bus.unmap(Window);
  bus.unmap(VectorWindow);
  bus.map([bytes = resetVector](uint24 offset, uint8) { return bytes[offset]; }, [](uint24, uint8) {},
          VectorWindow, resetVector.size());
}

// The plug-in is native code. It is never taken from a game's folder, which may have come with a download,
// nor left for the dynamic loader to search for.
void S74QX::loadFiles() {
  string folder = Emulator::platform->path(ID::System);
  if (!folder) return;
  if (!folder.beginsWith("/")) folder = string{Path::active(), folder};

  auto program = file::read(string{folder, "74qx.rom"});
  std::copy_n(program.begin(), std::min<uint>(program.size(), bootRam.size()), bootRam.begin());
  library.open(string{folder, "74qx.so"});
  initEntry = reinterpret_cast<decltype(&qx_init)>(library.sym("qx_init"));
  mainEntry = reinterpret_cast<decltype(&qx_main)>(library.sym("qx_main"));
}

void S74QX::main() {
  if (initEntry) {
    initEntry({&S74QX::quit, this}, {&S74QX::usleep, this}, {&S74QX::readable, this},
              {&S74QX::writable, this}, {&S74QX::receive, this}, {&S74QX::send, this});
  }
  if (mainEntry) mainEntry({});
  while (true) wait(Frequency);
}

// A clock holds only two seconds, so a longer wait goes by one at a time. The thread never comes back to the
// top of its loop; as nothing of the device is saved, every wait is a safe point instead.
void S74QX::wait(uint64 cycles) {
  do {
    uint slice = std::min<uint64>(cycles, Frequency);
    cycles -= slice;
    step(slice);
    endStep(cpu);
    scheduler.synchronize();
  } while (cycles);
}

bool S74QX::quit() {
  wait(1);
  return false;
}

void S74QX::usleep(uint32 microseconds) { wait(uint64(microseconds) * (Frequency / 1'000'000)); }

bool S74QX::readable() {
  wait(1);
  return snesQueue.readable();
}

bool S74QX::writable() {
  wait(1);
  return linkQueue.writable();
}

uint8 S74QX::receive() {
  wait(1);
  return snesQueue.read(0);
}

void S74QX::send(uint8 data) {
  wait(1);
  linkQueue.write(data);
}

uint8 S74QX::read(uint24 address, uint8 data) {
  address &= 0x40ffff;
  switch (address) {
  case 0x21fe: return status();
  case 0x21ff: return linkQueue.read(data);
  case 0xfffc: return booted ? resetVector[0] : byte(BootAddress, 0);
  case 0xfffd: return std::exchange(booted, true) ? resetVector[1] : byte(BootAddress, 1);
  }
  uint offset = address - BootAddress;
  return offset < bootRam.size() ? bootRam[offset] : data;
}

void S74QX::write(uint24 address, uint8 data) {
  if ((address & 0x40ffff) == 0x21ff) snesQueue.write(data);
}

uint8 S74QX::status() const {
  if (!library) return 0;
  return linkQueue.readable() << 7 | snesQueue.writable() << 6 | 1 << 5;
}

uint8 S74QX::Queue::read(uint8 whenEmpty) {
  if (!readable()) return whenEmpty;
  uint8 data = bytes.front();
  bytes.pop_front();
  return data;
}

void S74QX::Queue::write(uint8 data) {
  if (writable()) bytes.push_back(data);
}

}  // namespace SuperFamicom
