/*
 * Runs the emulated console without a host: the machine is the emulator's platform, serves files
 * from folders in memory and collects frames, samples and written files. Folder 0 is the system
 * and folder 1 the game, which must be loaded and then powered. Tests reach the bus through jobs,
 * which `onCpu` hands to an idle loop that the processor itself executes, so accesses take
 * emulated time as a program's would.
 */
#include "tests/support/machine.hpp"

#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>

#include "emulator/audio.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/memory/bus.hpp"
#include "sfc/smp/boot-rom.hpp"
#include "sfc/system/system.hpp"
#include "tests/support/written-file.hpp"

// The console seeds its power-on noise from the process clock.
extern "C" std::clock_t clock() noexcept { return 1990; }

namespace Tests {

using SuperFamicom::bus;
using SuperFamicom::cpu;

namespace {

constexpr char SystemManifest[] = R"(system
  cpu version=2
  smp
    rom name=ipl.rom size=64
  ppu1 version=1
    ram size=0x8000
  ppu2 version=3
)";

void ignore(uint24, uint8) {}

}  // namespace

Folder game(const std::string& board, Folder files, const std::string& region) {
  files["manifest.tml"] = bytesOf("board region=" + region + "\n" + board);
  return files;
}

// In this map offset 0x7ffc of the image is seen at 00:fffc, the reset vector.
Folder lorom(const Bytes& rom, const std::string& moreBoard, const std::string& region) {
  std::string board = "  rom name=program.rom size=" + std::to_string(rom.size()) +
                      "\n    map address=00-7d,80-ff:8000-ffff mask=0x8000\n";
  return game(board + moreBoard, {{"program.rom", rom}}, region);
}

// Platform, audio, settings and cheats belong to the whole process, so they are set anew here and
// nothing carries over from an earlier test. For the same reason two machines can't be used side
// by side.
Machine::Machine() {
  Emulator::platform = this;
  Emulator::audio.reset(2u, double(SampleRate));
  SuperFamicom::settings = {.blurEmulation = false, .colorEmulation = false};
  interface.cheatSet({});
  folders[0]["manifest.tml"] = bytesOf(SystemManifest);
  folders[0]["ipl.rom"] = {SuperFamicom::bootROM.begin(), SuperFamicom::bootROM.end()};
}

Machine::~Machine() {
  // Unloading comes first, while the platform pointer still leads to this machine.
  interface.unload();
  Emulator::platform = nullptr;
}

bool Machine::load(Folder game) {
  // The old game leaves before its folder is replaced, so that anything it saves on the way out
  // doesn't land among the new game's files.
  interface.unload();
  folders[1] = std::move(game);
  return interface.load(1);
}

void Machine::boot(Folder game) {
  if (!load(std::move(game))) throw std::runtime_error("the game does not load");
  interface.power();
}

void Machine::bootIdle(Folder game) {
  boot(std::move(game));
  // The even address gives 0x00 and the odd one 0x44, so the processor starts at 0x4400, where the
  // idle loop is.
  bus.map([](uint24 address, uint8) -> uint8 { return address & 1 ? 0x44 : 0x00; }, ignore, "00:fffc-fffd");
  mapIdleLoop();
}

void Machine::mapIdleLoop() {
  // A branch to itself, whose opcode fetch is where jobs are done.
  auto loop = [this](uint24 address, uint8) -> uint8 {
    if (address & 1) return 0xfe;
    // The job runs inside the opcode fetch, between two instructions. It is cleared before the
    // exit because `onCpu` looks at it as soon as the system returns. A job should use `cpu`
    // directly: the machine's own `read` or `write` would queue a second job from within the
    // first.
    if (pendingJob) {
      pendingJob();
      pendingJob = nullptr;
      SuperFamicom::scheduler.exit(Emulator::Scheduler::Event::Step);
    }
    return 0x80;
  };
  bus.map(loop, ignore, "00:4400-4401");
}

void Machine::run(uint count) {
  while (count--) interface.run();
}

Bytes Machine::saveState() { return exactCopy(interface.serialize()); }

bool Machine::loadState(const Bytes& bytes) {
  serializer state{bytes.data(), uint(bytes.size())};
  return interface.unserialize(state);
}

// Runs `count` times from here, returns to the start through the saved state and runs again; both
// end states and pictures must agree. The machine is left at the end of the second run, or of the
// first if the state doesn't load.
bool Machine::continuesIdentically(uint count) {
  Bytes start = saveState();
  run(count);
  auto firstFrame = frame;
  Bytes firstEnd = saveState();
  if (!loadState(start)) return false;
  run(count);
  Bytes secondEnd = saveState();
  auto [first, second] = std::ranges::mismatch(firstEnd, secondEnd);
  if (first != firstEnd.end()) ADD_FAILURE() << "the states differ at offset " << first - firstEnd.begin();
  return first == firstEnd.end() && frame == firstFrame;
}

// Returns once the job is done, so a job may hold references to the caller's variables. The
// processor must be in the idle loop or reach it, or this never ends. The system may also return
// for other events, hence the loop.
void Machine::onCpu(std::function<void()> job) {
  pendingJob = std::move(job);
  while (pendingJob) SuperFamicom::system.run();
}

uint8 Machine::read(uint address) { return read(address, 1)[0]; }

void Machine::write(uint address, uint8 data) { write(address, Bytes{data}); }

// A stride of 0 reads the same address `count` times, as a data port needs.
Bytes Machine::read(uint address, uint count, uint stride) {
  Bytes data(count);
  onCpu([&] {
    for (uint index = 0; index < count; index++) data[index] = cpu.read(address + index * stride);
  });
  return data;
}

void Machine::write(uint address, const Bytes& data, uint stride) {
  onCpu([&] {
    for (uint index = 0; index < data.size(); index++) cpu.write(address + index * stride, data[index]);
  });
}

uint16 Machine::read16(uint address) { return readLittle(read(address, 2).data(), 2); }

void Machine::write16(uint address, uint16 data) { write(address, Bytes{byte(data, 0), byte(data, 1)}); }

void Machine::wait(uint clocks) {
  onCpu([&] {
    // Counted in steps of 6, so the wait is rounded up: 10 clocks become 12.
    for (uint spent = 0; spent < clocks; spent += 6) cpu.idle();
  });
}

// Looks at work RAM without the bus or a job, so no time passes and it works with a program that
// has no idle loop.
uint8 Machine::ram(uint offset) const { return cpu.workRam.at(offset); }

shared_pointer<vfs::file> Machine::open(uint id, const string& name, vfs::file::mode mode, bool) {
  if (!folders.contains(id)) return {};
  Folder& folder = folders[id];
  // Writing creates the file if need be and notes its name, whereas reading a file that isn't
  // there gives an empty pointer.
  if (mode == vfs::file::mode::write) {
    written.insert(name.data());
    return new WrittenFile(folder[name.data()]);
  }
  auto entry = folder.find(name.data());
  if (entry == folder.end()) return {};
  return vfs::memory::file::open(entry->second.data(), entry->second.size());
}

Machine::Load Machine::load(uint id, const string&, const string&, const string_vector& options) {
  if (!folders.contains(id)) return {};
  // A test can have another folder answer for this one through `answers`; the first option is
  // taken where there are some.
  return {answers.contains(id) ? answers[id] : id, options ? options.first() : string{}};
}

void Machine::videoRefresh(const uint32* data, uint, uint width, uint height) {
  // Takes the dots as one block, so the rows must follow each other without gaps.
  frame.assign(data, data + width * height);
  frames++;
}

void Machine::audioSample(const double* levels, uint channels) {
  // Full scale is 32768, so a level of 1.0 is held at 32767 while -1.0 fits exactly.
  for (double level : std::span(levels, channels)) samples.push_back(saturate<16>(int64(level * 32768)));
}

}  // namespace Tests
