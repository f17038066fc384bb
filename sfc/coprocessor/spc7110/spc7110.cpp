/*
 * Runs the chip's thread and sets up, drops and saves its state. Requests arrive as pending flags,
 * which main() takes in a fixed order. addClocks() lets the S-CPU catch up after a delay, so
 * registers and flags can change in the middle of an operation.
 */
#include "sfc/coprocessor/spc7110/spc7110.hpp"

#include <utility>

#include "sfc/cpu/cpu.hpp"

namespace SuperFamicom {

SPC7110 spc7110;

void SPC7110::Enter() {
  loop([] { spc7110.main(); });
}

void SPC7110::main() {
  // Each flag is cleared before its work starts, so a request made during that work is kept for
  // the next pass.
  if (std::exchange(dcuPending, false)) dcuBeginTransfer();
  if (std::exchange(mulPending, false)) aluMultiply();
  if (std::exchange(divPending, false)) aluDivide();
  // A request may have come in during one of those delays. Otherwise nothing happens until the next.
  step(dcuPending || mulPending || divPending ? 1 : turn(cpu));
  endStep(cpu);
}

void SPC7110::addClocks(uint clocks) {
  step(clocks);
  synchronize(cpu);
}

void SPC7110::power() {
  create(Enter, Frequency);
  auto clear = [](auto&... registers) { ((registers = 0), ...); };
  clear(r4801, r4802, r4803, r4804, r4805, r4806, r4807, r4809, r480a, r480b, r480c);
  clear(dcuPending, dcuMode, dcuAddress);
  clear(r4810, r4811, r4812, r4813, r4814, r4815, r4816, r4817, r4818, r481a);
  clear(r4820, r4821, r4822, r4823, r4824, r4825, r4826, r4827);
  clear(r4828, r4829, r482a, r482b, r482c, r482d, r482e, r482f, mulPending, divPending);
  clear(r4830, r4831, r4834);
  // While r4834 is 0, dataromRead() masks addresses to 1 MiB, so banks 1 and 2 still show bank 0.
  r4832 = 1;
  r4833 = 2;
}

void SPC7110::unload() {
  prom.reset();
  drom.reset();
  ram.reset();
  dcuOffset = 0;
  dcuTile = {};
  decompressor = {};
}

void SPC7110::serialize(serializer& s) {
  s(ram, r4801, r4802, r4803, r4804, r4805, r4806, r4807, r4809, r480a, r480b, r480c);
  s(dcuPending, dcuMode, dcuAddress, dcuOffset, dcuTile, decompressor);
  s(r4810, r4811, r4812, r4813, r4814, r4815, r4816, r4817, r4818, r481a);
  s(r4820, r4821, r4822, r4823, r4824, r4825, r4826, r4827);
  s(r4828, r4829, r482a, r482b, r482c, r482d, r482e, r482f, mulPending, divPending);
  s(r4830, r4831, r4832, r4833, r4834);
  // A loaded state may hold any offset; the remainder keeps it inside the 32-byte tile, so 40
  // becomes 8.
  dcuOffset %= dcuTile.size();
}

}  // namespace SuperFamicom
