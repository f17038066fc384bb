// The chips and slots of the loaded cartridge, in the one order in which they are powered, saved in states
// and unloaded. Not every one has all three operations, nor a thread.
#pragma once

#include "sfc/cartridge/cartridge.hpp"
#include "sfc/coprocessor/armdsp/armdsp.hpp"
#include "sfc/coprocessor/epsonrtc/epsonrtc.hpp"
#include "sfc/coprocessor/event/event.hpp"
#include "sfc/coprocessor/hitachidsp/hitachidsp.hpp"
#include "sfc/coprocessor/icd2/icd2.hpp"
#include "sfc/coprocessor/mcc/mcc.hpp"
#include "sfc/coprocessor/msu1/msu1.hpp"
#include "sfc/coprocessor/necdsp/necdsp.hpp"
#include "sfc/coprocessor/obc1/obc1.hpp"
#include "sfc/coprocessor/sa1/sa1.hpp"
#include "sfc/coprocessor/sdd1/sdd1.hpp"
#include "sfc/coprocessor/sharprtc/sharprtc.hpp"
#include "sfc/coprocessor/spc7110/spc7110.hpp"
#include "sfc/coprocessor/superfx/superfx.hpp"
#include "sfc/slot/bsmemory/bsmemory.hpp"
#include "sfc/slot/sufamiturbo/sufamiturbo.hpp"

namespace SuperFamicom {

void forEachChip(auto visit) {
  const Cartridge::Has& has = cartridge.has;
  if (has.ICD2) visit(icd2);
  if (has.MCC) visit(mcc);
  if (has.Event) visit(event);
  if (has.SA1) visit(sa1);
  if (has.SuperFX) visit(superfx);
  if (has.ARMDSP) visit(armdsp);
  if (has.HitachiDSP) visit(hitachidsp);
  if (has.NECDSP) visit(necdsp);
  if (has.EpsonRTC) visit(epsonrtc);
  if (has.SharpRTC) visit(sharprtc);
  if (has.SPC7110) visit(spc7110);
  if (has.SDD1) visit(sdd1);
  if (has.OBC1) visit(obc1);
  if (has.MSU1) visit(msu1);
  if (has.BSMemorySlot) visit(bsmemory);
  if (has.SufamiTurboSlots) {
    visit(sufamiturboA);
    visit(sufamiturboB);
  }
}

}  // namespace SuperFamicom
