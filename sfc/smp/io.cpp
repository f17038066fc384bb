// The S-SMP's registers at F0-FF.
#include "sfc/dsp/dsp.hpp"
#include "sfc/smp/smp.hpp"

namespace SuperFamicom {

uint8 SMP::readTimer(auto& timer) {
  timer.runTo(timing.timerTicks, timersRunning());
  return timer.takeCount();
}

[[gnu::noinline]] uint8 SMP::readIO(uint16 address) {
  switch (address) {
  case 0xf2: return io.dspIndex;  // DSPADDR
  case 0xf3:                      // DSPDATA: 80-FF mirror 00-7F
    synchronizeDSP();
    return dsp.read(io.dspIndex);
  case 0xf4:  // CPUIO0-3
  case 0xf5:
  case 0xf6:
  case 0xf7: synchronizeCPU(); return portIn[address - 0xf4];
  case 0xf8: return auxiliary[0];       // AUXIO4
  case 0xf9: return auxiliary[1];       // AUXIO5
  case 0xfd: return readTimer(timer0);  // T0OUT
  case 0xfe: return readTimer(timer1);  // T1OUT
  case 0xff: return readTimer(timer2);  // T2OUT
  default: return 0;                    // the rest are write-only
  }
}

[[gnu::noinline]] void SMP::writeIO(uint16 address, uint8 data) {
  if (address <= 0xf1 || address >= 0xfa) stepTimers();

  switch (address) {
  case 0xf0: writeTest(data); break;     // TEST
  case 0xf1: writeControl(data); break;  // CONTROL
  case 0xf2: io.dspIndex = data; break;  // DSPADDR
  case 0xf3:                             // DSPDATA: the mirror at 80-FF is read-only
    synchronizeDSP();
    if (!bit(io.dspIndex, 7)) dsp.write(io.dspIndex, data);
    break;
  case 0xf4:  // CPUIO0-3
  case 0xf5:
  case 0xf6:
  case 0xf7:
    synchronizeCPU();
    portOut[address - 0xf4] = data;
    break;
  case 0xf8: auxiliary[0] = data; break;     // AUXIO4
  case 0xf9: auxiliary[1] = data; break;     // AUXIO5
  case 0xfa: timer0.setPeriod(data); break;  // T0DIV
  case 0xfb: timer1.setPeriod(data); break;  // T1DIV
  case 0xfc: timer2.setPeriod(data); break;  // T2DIV
  }
}

void SMP::writeTest(uint8 data) {
  // The register is locked while the direct page is page 1.
  if (r.p.p) return;
  io.timersHalt = bit(data, 0);
  io.ramWriteEnable = bit(data, 1);
  io.ramDisconnect = bit(data, 2);
  io.timersRun = bit(data, 3);
  io.ramWaitSelect = bits(data, 4, 5);
  io.ioWaitSelect = bits(data, 6, 7);
  selectWaits();

  timer0.gate(timersRunning());
  timer1.gate(timersRunning());
  timer2.gate(timersRunning());
}

void SMP::writeControl(uint8 data) {
  timer0.setEnabled(bit(data, 0));
  timer1.setEnabled(bit(data, 1));
  timer2.setEnabled(bit(data, 2));

  // What the S-CPU has written up to this moment is cleared, and nothing that it writes later.
  if (bit(data, 4)) {
    synchronizeCPU();
    portIn[0] = portIn[1] = 0;
  }
  if (bit(data, 5)) {
    synchronizeCPU();
    portIn[2] = portIn[3] = 0;
  }
  io.iplEnable = bit(data, 7);
}

}  // namespace SuperFamicom
