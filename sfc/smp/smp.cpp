#include "sfc/smp/smp.hpp"

#include "emulator/platform.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

SMP smp;

bool SMP::load(Markup::Node node) {
  string name = node["smp/rom/name"].text();
  if (!name) return false;
  auto file = Emulator::platform->open(ID::System, name, vfs::file::mode::read, true);
  if (!file) return false;
  for (uint8& data : ipl) data = file->read();
  return true;
}

void SMP::power(bool) {
  SPC700::power();
  create(Enter, system.apuFrequency() / 12);
  r.pc = readLittle(&ipl[ipl.size() - 2], 2);

  spare = {};
  io = {};
  selectWaits();
  timing = {};
  portIn = {};
  portOut = {};
  auxiliary = {};
  timer0 = {};
  timer1 = {};
  timer2 = {};
}

void SMP::Enter() {
  loop([] { smp.main(); }, [] { smp.settleClock(); }, [] { smp.giveUpLead(); });
}

void SMP::main() {
  if (r.wait) return instructionWait();
  if (r.stop) return instructionStop();
  uint16 pc = r.pc;
  instruction();
  // A branch back over one instruction may close a loop that polls.
  if (uint16(pc - r.pc - 2) < 2) [[unlikely]]
    skipPolls();
}

// SLEEP and STOP never end, so a meeting interrupts them; the next step takes them up again. Whether this
// thread may wait depends on where the others are against it, so its clock must be right first: one that
// lagged would keep it halting, ahead of an S-CPU that waits for it, until the lead runs out, and then
// keep the S-CPU from waiting in turn, round after round.
bool SMP::synchronizing() {
  if (!scheduler.safePointNear()) [[likely]]
    return false;
  settleClock();
  return scheduler.safePointWanted();
}

void SMP::serialize(serializer& s) {
  stepTimers();
  SPC700::serialize(s);
  Thread::serialize(s);
  s(spare, portIn);
  s(io.timersHalt, io.ramWriteEnable, io.ramDisconnect, io.timersRun, io.ramWaitSelect, io.ioWaitSelect);
  s(io.iplEnable, io.dspIndex, portOut, auxiliary);
  s(timer0, timer1, timer2);
  selectWaits();
}

}  // namespace SuperFamicom
