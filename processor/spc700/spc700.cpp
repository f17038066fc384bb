#include "processor/spc700/spc700.hpp"

#include "processor/spc700/memory.hpp"

namespace Processor {

void SPC700::power() {
  r = {};
  r.s = 0xef;
  r.p.z = true;
}

void SPC700::instructionWait() { halt(r.wait); }
void SPC700::instructionStop() { halt(r.stop); }

// A halted core keeps reading the byte after its opcode.
void SPC700::halt(bool& flag) {
  flag = true;
  while (flag && !synchronizing()) {
    dummyRead();
    idleAtPC();
  }
}

void SPC700::serialize(serializer& s) {
  s(r.pc, r.a, r.y, r.x, r.s);
  s(r.p.c, r.p.z, r.p.i, r.p.h, r.p.b, r.p.p, r.p.v, r.p.n);
  s(r.wait, r.stop);
}

}  // namespace Processor
