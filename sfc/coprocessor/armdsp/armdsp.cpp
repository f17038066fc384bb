#include "sfc/coprocessor/armdsp/armdsp.hpp"

#include <algorithm>
#include <tuple>

#include "sfc/cartridge/cartridge.hpp"
#include "sfc/cpu/cpu.hpp"

namespace SuperFamicom {

ArmDSP armdsp;

// At the safe point the chip holds no turn: a turn is not part of a state, and one that had begun before a
// save would otherwise end later than in a machine that loaded it.
void ArmDSP::Enter() {
  loop([] { armdsp.main(); }, [] { armdsp.settle(); }, [] { armdsp.giveUpTurn(); });
}

void ArmDSP::giveUpTurn() { pace = {}; }

// Runs up to the end of the instruction in which the S-CPU has had its turn.
[[gnu::flatten]] void ArmDSP::main() {
  if (bridge.reset || !bridge.ready) return boot();
  pace.turnEnded = false;
  skipWaiting();
  while (!pace.turnEnded) {
    runFromProgramROM<false>();
    if (!pace.turnEnded) execute();
  }
}

// A turn at a time, so that a state can be saved however long the S-CPU holds the reset line.
void ArmDSP::boot() {
  if (bridge.reset) return step(pace.left);
  step(BootClocks);
  bridge.ready = true;
}

void ArmDSP::execute() {
  cpsr().t = false;
  instruction();
}

// Firmware waits for the S-CPU in a short loop. A lap that has changed nothing will be repeated exactly for
// the rest of the turn, so whole laps can be left out.
[[gnu::noinline]] void ArmDSP::skipWaiting() {
  constexpr int LongestLap = 48;  // clocks
  const int start = pace.left;
  if (start < 2 * LongestLap) return;
  const std::tuple before(pipeline, registers, carry, bridge.status());
  const uint32& pc = registers.r[Processor::ArmRegisters::PC];
  const Watch watch{pc, start - LongestLap};
  written = false;
  while (start - pace.left < LongestLap) {
    if (!runFromProgramROM<true>(watch)) execute();
    if (written || pace.turnEnded) return;
    // A lap ends where it began.
    if (pc != watch.pc) continue;
    if (std::forward_as_tuple(pipeline, registers, carry, bridge.status()) != before) continue;
    pace.left = (pace.left - 1) % (start - pace.left) + 1;
    return;
  }
}

void ArmDSP::step(uint clocks) {
  pace.left -= clocks;
  if (pace.left <= 0) [[unlikely]]
    endTurn();
}

// Where the turn could end among them, the cycles go one by one, so that it ends at the same clock.
void ArmDSP::sleep(uint cycles) {
  if (pace.left > int(cycles)) [[likely]] {
    pace.left -= cycles;
    return;
  }
  while (cycles--) step(1);
}

[[gnu::noinline]] void ArmDSP::endTurn() {
  settle();
  synchronize(cpu);
  pace.left = pace.leftWhenSettled = turn(cpu);
  pace.turnEnded = true;
}

// Brings the thread's clock and the timer up to date.
void ArmDSP::settle() {
  uint clocks = std::exchange(pace.leftWhenSettled, pace.left) - pace.left;
  bridge.timer -= std::min(bridge.timer, clocks);
  Thread::step(clocks);
}

void ArmDSP::power() {
  decodeProgramROM();
  random.array(programRAM.data(), programRAM.size());
  bridge.reset = false;
  reset();
}

void ArmDSP::reset() {
  ARM7TDMI::power();
  create(Enter, Frequency);
  // A new thread starts at clock 0. Left there, it would hold back the normalisation of every other clock.
  Thread::step(cpu.clock() / scalar());
  pace = {};
  // A reset from the S-CPU can cut a run from the ROM short, on the thread that it replaces.
  runningFromROM = false;

  bridge.cpuToArm.ready = bridge.armToCpu.ready = false;
  bridge.timer = bridge.timerLatch = 0;
  bridge.ready = bridge.signal = false;
}

void ArmDSP::unload() {
  programROM = {};
  dataROM = {};
  programRAM = {};
  bridge = {};
}

vector<uint8> ArmDSP::firmware() const {
  vector<uint8> image;
  if (!cartridge.has.ARMDSP) return image;
  for (uint8 byte : programROM) image.append(byte);
  for (uint8 byte : dataROM) image.append(byte);
  return image;
}

void ArmDSP::serialize(serializer& s) {
  ARM7TDMI::serialize(s);
  Thread::serialize(s);
  s(programRAM, bridge);
}

}  // namespace SuperFamicom
