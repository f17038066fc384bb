// Code in the program ROM, which runs without the pipeline's bookkeeping.
//
// The ROM never changes, so each of its words is decoded once, at power-on. And while the ARM runs from it in
// ARM state, the pipeline holds nothing that r15 does not tell: the executing instruction is the ROM's word
// at r15 - 8, the next at r15 - 4 and the fetched one at r15. Each step still costs its fetches one clock
// each, as the bus charges them, but only the fetch address is kept; the stages are written out when the run
// ends, and the open bus reads the fetched word from the ROM. Nothing else looks at them meanwhile: the S-CPU
// sees only the bridge, a state is saved between turns, and the routines that read the stages, the exception
// entries, find them written out first. Code anywhere else, and every case that this path leaves, goes the
// usual way.
#include <cstring>

#include "sfc/coprocessor/armdsp/armdsp.hpp"

namespace SuperFamicom {

namespace {

// The ROM recurs throughout the first eighth of the address space.
bool inProgramROM(uint32 address) { return address >> 29 == 0; }

// An MSR that enters Thumb state moves r15 by 2 and leaves the fetch to align it.
bool alignedInProgramROM(uint32 address) { return (address & 0xe0000003) == 0; }

uint index(uint32 address) { return address % (128 * 1024) / 4; }

}  // namespace

// Below this, the laps cost less than setting out on a stretch.
constexpr uint ShortestStretch = 4;

void ArmDSP::decodeProgramROM() {
  for (uint32 address = 0; address < programROM.size(); address += 4) {
    uint32 word = romWord(address);
    Routine routine = decodeArm(word);
    if (!routine) routine = &enterException;
    decodedROM[index(address + 8)] = {routine, routine, word, Processor::ArmOpcode{word}.unconditional()};
  }
  // A stretch ends at the end of the table rather than run on into the ROM's next mirror, and after a branch.
  DecodedWord after;
  for (uint entry = decodedROM.size(); entry--;) {
    DecodedWord& decoded = decodedROM[entry];
    if (maybe<uint> cycles = worksInRegisters(decoded.word)) {
      decoded.stretch = after.stretch + 1;
      decoded.clocks = after.clocks + 1 + *cycles;
    } else if (onlyBranches(decoded.word)) {
      decoded.stretch = decoded.clocks = 1;
    }
    if (decoded.stretch >= ShortestStretch) decoded.routine = &enterStretch;
    after = decoded;
  }
}

void ArmDSP::enterStretch(ARM7TDMI& core, Processor::ArmOpcode) { static_cast<ArmDSP&>(core).runStretch(); }

// The exception entries read the pipeline's stages, so those are written out first.
void ArmDSP::enterException(ARM7TDMI& core, Processor::ArmOpcode) {
  auto& self = static_cast<ArmDSP&>(core);
  self.restoreStages();
  self.executeArm();
}

uint32 ArmDSP::romWord(uint32 address) const {
  uint32 word;
  std::memcpy(&word, &programROM[index(address) * 4], 4);
  return word;
}

// Whether the three stages are what ARM-state fetches from the ROM up to r15 left there.
bool ArmDSP::followsProgramROM() const {
  uint32 at = pipeline.fetch.address;
  auto holds = [&](const Pipeline::Stage& stage, uint32 address) {
    return stage == Pipeline::Stage{address, romWord(address), false};
  };
  return at == registers.r[Processor::ArmRegisters::PC] && inProgramROM(at - 8) && inProgramROM(at) &&
         pipeline.fetch.instruction == romWord(at) && holds(pipeline.decode, at - 4) &&
         holds(pipeline.execute, at - 8);
}

void ArmDSP::restoreStages() {
  uint32 at = pipeline.fetch.address;
  pipeline.fetch.instruction = romWord(at);
  pipeline.decode = {at - 4, romWord(at - 4), false};
  pipeline.execute = {at - 8, romWord(at - 8), false};
}

// Each lap is one `execute`: the refill if one is due, the fetch, then the instruction, or the whole of a
// stretch of data processing that the instruction begins. It leaves before a lap that would fetch outside
// the ROM, and after the lap in which the turn ends. Answers whether it ran one.
// Only a loaded state raises the IRQ line, and a state is loaded between turns, so a line that is low now
// stays low for the run; with the line high, the usual way takes each instruction.
// While watched, it also leaves after a lap that writes, or that brings r15 to the watched address, or the
// clocks left down to the watched count: `skipWaiting` would go on after any other. Its laps run one
// instruction each.
template <bool Watched>
bool ArmDSP::runFromProgramROM(Watch watch) {
  uint32& pc = registers.r[Processor::ArmRegisters::PC];
  if (irq || !(pipeline.reload || followsProgramROM())) return false;
  auto lap = [&] {
    cpsr().t = false;
    if (pipeline.reload) [[unlikely]] {
      uint32 target = pc & ~3;
      if (!inProgramROM(target) || !inProgramROM(target + 8)) return false;
      pipeline.reload = 0;
      pc = target;
      step(1);
      pipeline.nonsequential = 0;
      pc += 4;
      step(1);
    } else if (!alignedInProgramROM(pc + 4)) [[unlikely]] {
      return false;
    }
    pipeline.nonsequential = 0;
    pc += 4;
    step(1);
    pipeline.fetch.address = pc;

    const DecodedWord& decoded = decodedROM[index(pc)];
    opcode = decoded.word;
    if (decoded.always || holds(Processor::ArmOpcode{opcode}))
      (Watched ? decoded.own : decoded.routine)(*this, Processor::ArmOpcode{opcode});
    return true;
  };
  auto goesOn = [&] {
    if (pace.turnEnded) [[unlikely]]
      return false;
    if constexpr (Watched) return !written && pc != watch.pc && pace.left > watch.left;
    return true;
  };

  runningFromROM = true;
  bool fetched = lap();
  if (fetched)
    while (goesOn() && lap()) continue;
  runningFromROM = false;
  if (fetched) restoreStages();
  return fetched;
}

// Words that work in the registers alone need none of a lap's checks between them: with more clocks left
// than the rest of a stretch can take, none of its fetches or internal cycles can end the turn, and nothing
// else in it can. A branch can end a stretch; the next lap makes the refill. Each word still sees r15 where
// its own fetch has brought it. Only the stages, the open bus and the exception entries read the fetch
// address, and none of them before the stretch ends; nor can the S-CPU look in. The lap has made the first
// word's fetch and found that its condition holds.
[[gnu::flatten]] void ArmDSP::runStretch() {
  uint32& pc = registers.r[Processor::ArmRegisters::PC];
  const uint32 first = pc;
  const DecodedWord* decoded = &decodedROM[index(pc)];
  decoded->own(*this, Processor::ArmOpcode{decoded->word});
  const int words = decoded->stretch;
  if (pace.turnEnded || pace.left <= int(decoded[1].clocks)) return;
  pace.left -= words - 1;
  for (const DecodedWord* last = decoded + words - 1; decoded != last;) {
    decoded++;
    pipeline.nonsequential = 0;
    pc += 4;
    opcode = decoded->word;
    Processor::ArmOpcode op{opcode};
    if (decoded->always || holds(op)) decoded->own(*this, op);
  }
  pipeline.fetch.address = first + 4 * (words - 1);
}

template bool ArmDSP::runFromProgramROM<false>(Watch);
template bool ArmDSP::runFromProgramROM<true>(Watch);

}  // namespace SuperFamicom
