#include "sfc/dsp/dsp.hpp"

#include "sfc/smp/smp.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

DSP dsp;

void DSP::power(bool reset) {
  create(Enter, system.apuFrequency());
  stream = Emulator::audio.createStream(2, system.apuFrequency() / ClocksPerSample);
  if (!reset) {
    if (!system.restoring()) random.array(apuRAM.data(), apuRAM.size());  // which a state replaces whole
    registers = {};
  }
  // Power-on and the reset line alike hold the voices in reset, mute the output and stop the echo writes. A
  // reset leaves the other registers, like the RAM, as they were.
  registers[FLG] |= 0xe0;
  state = {};
  voice = {};
  for (uint index = 0; index < voice.size(); index++) voice[index].connect(index);
  echoReach = findEchoReach();
  ratesDue = findRatesDue(state.counter);
  specialVoices = findSpecialVoices();
  phasesPaid = 0;
}

void DSP::write(uint7 address, uint8 data) {
  registers[address] = data;

  // All voices share the two readout latches, so the byte can surface in another voice's register.
  if (bits(address, 0, 3) == ENVX) state.envxValue = data;
  if (bits(address, 0, 3) == OUTX) state.outxValue = data;
  if (address == KON) state.keyOnWritten = data;
  if (address == ENDX) state.endFlags = registers[ENDX] = 0;
  if (address == FLG || address == ESA || address == EDL) echoReach = findEchoReach();
}

// At the safe point the clock holds only the phases that have been run, so that a state knows where we are.
void DSP::Enter() {
  while (true) {
    if (scheduler.safePointWanted()) [[unlikely]]
      dsp.returnPaidPhases();
    scheduler.synchronize();
    dsp.main();
  }
}

void DSP::returnPaidPhases() {
  unstep(phasesPaid * ClocksPerPhase);
  phasesPaid = 0;
}

// The S-SMP cannot act within a sample whose every phase is paid for already, so there the phases need not be
// counted off one by one: no count would run out, and nothing else looks at it meanwhile.
void DSP::main() {
  constexpr int32 PhasesPerSample = ClocksPerSample / ClocksPerPhase;
  if (phasesPaid < PhasesPerSample) return runSample<true>();
  phasesPaid -= PhasesPerSample;
  runSample<false>();
}

// One sample, one phase a line. The voices follow each other three phases apart; voice 0 waits in its third
// step while the echo unit has the RAM.
template <bool Counted>
void DSP::runSample() {
  auto& v = voice;
  Mixer m{state.mainOut, state.echoOut, state.echoIn};
  auto tick = [this] {
    if (Counted && --phasesPaid < 0) [[unlikely]]
      awaitSMP();
  };
  // clang-format off
  voice5(v[0], m);  voice2(v[1]);                                         tick();  // 0
  voice6(v[0]);     voice3(v[1]);                                         tick();  // 1
  voice7(v[0]);     voice4(v[1], m);  voice1(v[3]);                       tick();  // 2
  voice8(v[0]);     voice5(v[1], m);  voice2(v[2]);                       tick();  // 3
  voice9(v[0]);     voice6(v[1]);     voice3(v[2]);                       tick();  // 4
  voice7(v[1]);     voice4(v[2], m);  voice1(v[4]);                       tick();  // 5
  voice8(v[1]);     voice5(v[2], m);  voice2(v[3]);                       tick();  // 6
  voice9(v[1]);     voice6(v[2]);     voice3(v[3]);                       tick();  // 7
  voice7(v[2]);     voice4(v[3], m);  voice1(v[5]);                       tick();  // 8
  voice8(v[2]);     voice5(v[3], m);  voice2(v[4]);                       tick();  // 9
  voice9(v[2]);     voice6(v[3]);     voice3(v[4]);                       tick();  // 10
  voice7(v[3]);     voice4(v[4], m);  voice1(v[6]);                       tick();  // 11
  voice8(v[3]);     voice5(v[4], m);  voice2(v[5]);                       tick();  // 12
  voice9(v[3]);     voice6(v[4]);     voice3(v[5]);                       tick();  // 13
  voice7(v[4]);     voice4(v[5], m);  voice1(v[7]);                       tick();  // 14
  voice8(v[4]);     voice5(v[5], m);  voice2(v[6]);                       tick();  // 15
  voice9(v[4]);     voice6(v[5]);     voice3(v[6]);                       tick();  // 16
  voice1(v[0]);     voice7(v[5]);     voice4(v[6], m);                    tick();  // 17
  voice8(v[5]);     voice5(v[6], m);  voice2(v[7]);                       tick();  // 18
  voice9(v[5]);     voice6(v[6]);     voice3(v[7]);                       tick();  // 19
  voice1(v[1]);     voice7(v[6]);     voice4(v[7], m);                    tick();  // 20
  voice8(v[6]);     voice5(v[7], m);  voice2(v[0]);                       tick();  // 21
  voice3a(v[0]);    voice9(v[6]);     voice6(v[7]);     echo22(m);        tick();  // 22
  voice7(v[7]);     echo23(m);                                            tick();  // 23
  voice8(v[7]);     echo24(m);                                            tick();  // 24
  voice3b(v[0]);    voice9(v[7]);     echo25(m);                          tick();  // 25
  echo26(m);                                                              tick();  // 26
  misc27();         echo27(m);                                            tick();  // 27
  misc28();         echo28();                                             tick();  // 28
  misc29();         echo29(m);                                            tick();  // 29
  misc30();         voice3c(v[0]);    echo30(m);                          tick();  // 30
  voice4(v[0], m);  voice1(v[2]);                                         tick();  // 31
  // clang-format on
  state.mainOut = m.mainOut;
  state.echoOut = m.echoOut;
  state.echoIn = m.echoIn;
}

[[gnu::noinline]] void DSP::awaitSMP() {
  step(ClocksPerPhase);
  synchronize(smp);
  phasesPaid = (turn(smp) - 1) / ClocksPerPhase;
  step(phasesPaid * ClocksPerPhase);
}

}  // namespace SuperFamicom
