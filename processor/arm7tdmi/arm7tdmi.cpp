/*
 * Steps the processor through a pipeline of fetch, decode and execute. Each call refills the
 * pipeline if a reload is pending, advances it by one fetch, then either enters the interrupt
 * handler or executes the instruction that reached the last stage.
 */
#include "processor/arm7tdmi/arm7tdmi.hpp"

#include "processor/arm7tdmi/decoder.hpp"

namespace Processor {

void ARM7TDMI::power() {
  registers = {};
  pipeline = {};
  carry = false;
  irq = false;
  // exception() sets F only for FIQ, so reset does it here.
  cpsr().f = true;
  exception(PSR::Supervisor, ResetVector);
}

void ARM7TDMI::instruction() {
  if (pipeline.reload) refill();
  fetch();

  if (irq && !cpsr().i) [[unlikely]] {
    // The handler returns with `subs pc, lr, #4` whichever state it interrupted.
    exception(PSR::IRQ, IrqVector);
    // LR holds the address after the interrupted instruction, which is 4 further on in ARM state
    // but 2 in Thumb.
    if (pipeline.execute.thumb) registers[LR] += 2;
    return;
  }

  opcode = pipeline.execute.instruction;
  if (pipeline.execute.thumb) {
    ThumbOpcode op{uint16(opcode)};
    (this->*Decoder::decode(op).execute)(op);
  } else {
    executeArm();
  }
}

void ARM7TDMI::executeArm() {
  if (ArmOpcode op{opcode}; holds(op)) Decoder::execute(*this, op);
}

void ARM7TDMI::refill() {
  pipeline.reload = 0;
  registers[PC] &= cpsr().t ? ~1u : ~3u;
  pipeline.fetch.address = r(PC);
  pipeline.fetch.instruction = get(Prefetch | Nonsequential | (cpsr().t ? Half : Word), r(PC));
  // With this fetch and the one in instruction(), an ARM branch to 0x100 executes 0x100 while r15
  // reads 0x108.
  fetch();
}

// r15 follows the fetch stage, which is why it reads two instructions ahead of the one executing.
void ARM7TDMI::fetch() {
  bool thumb = cpsr().t;
  pipeline.execute = pipeline.decode;
  pipeline.decode = {pipeline.fetch.address, pipeline.fetch.instruction, thumb};

  uint mode = Prefetch | (pipeline.nonsequential ? Nonsequential : Sequential) | (thumb ? Half : Word);
  pipeline.nonsequential = 0;

  uint size = thumb ? 2 : 4;
  registers[PC] += size;
  pipeline.fetch.address = r(PC) & -size;
  pipeline.fetch.instruction = get(mode, pipeline.fetch.address);
}

void ARM7TDMI::exception(PSR::Mode mode, uint32 address) {
  // Copied before the mode changes, since the SPSR and LR written below belong to the new mode.
  PSR interrupted = cpsr();
  registers.setMode(mode);
  if (PSR* spsr = registers.spsr()) *spsr = interrupted;
  cpsr().t = false;
  cpsr().i = true;
  if (mode == PSR::FIQ) cpsr().f = true;
  assign(LR, pipeline.decode.address);
  assign(PC, address);
}

void ARM7TDMI::restoreStatus() {
  PSR* spsr = registers.spsr();
  if (!spsr) return;
  // Copied first, because setMode selects another bank. Assigning the whole register then restores
  // the flags and the Thumb state.
  PSR saved = *spsr;
  registers.setMode(saved.mode);
  cpsr() = saved;
}

void ARM7TDMI::branchExchange(uint32 target) {
  // Bit 0 only selects the state; refill() masks it off, so 0x8001 runs Thumb code at 0x8000.
  cpsr().t = bit(target, 0);
  assign(PC, target);
}

void ARM7TDMI::serialize(serializer& s) { s(registers, pipeline, carry, irq); }

}  // namespace Processor
