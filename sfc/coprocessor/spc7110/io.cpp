// The registers at 4800-483F.
#include "sfc/coprocessor/spc7110/spc7110.hpp"
#include "sfc/cpu/cpu.hpp"

namespace SuperFamicom {

namespace {

// All of bank 50 is the DCU's port, so that DMA and block moves can read it with a rising address.
uint decodeRegister(uint24 address) {
  if (byte(address, 2) == 0x50) return 0x4800;
  if (byte(address, 2) == 0x58) return 0x4808;
  return 0x4800 | (address & 0x3f);
}

}  // namespace

uint8 SPC7110::read(uint24 address, uint8 data) {
  // The chip has to catch up with the CPU before the access, so that work due by now shows in the
  // registers.
  cpu.synchronize(*this);
  switch (decodeRegister(address)) {
  case 0x4800:
    // 4809 and 480A form one 16-bit count, and the high byte borrows when the low one was 0: 0100
    // becomes 00FF. The count drops even if dcuRead() has no data ready and returns 0.
    if (r4809-- == 0) r480a--;
    return dcuRead();
  case 0x4801: return r4801;
  case 0x4802: return r4802;
  case 0x4803: return r4803;
  case 0x4804: return r4804;
  case 0x4805: return r4805;
  case 0x4806: return r4806;
  case 0x4807: return r4807;
  case 0x4808: return 0;
  case 0x4809: return r4809;
  case 0x480a: return r480a;
  case 0x480b: return r480b;
  case 0x480c: return r480c;

  case 0x4810:
    // The byte fetched earlier is the result. The step that follows replaces r4810 with the next
    // one, so the old value is kept first.
    data = r4810;
    dataPortIncrement4810();
    return data;
  case 0x4811: return r4811;
  case 0x4812: return r4812;
  case 0x4813: return r4813;
  case 0x4814: return r4814;
  case 0x4815: return r4815;
  case 0x4816: return r4816;
  case 0x4817: return r4817;
  case 0x4818: return r4818;
  // The read matters only for its effect: it adds the adjust to the offset if bits 5-6 of 4818
  // select this access.
  case 0x481a: dataPortAdjust(Trigger::Read481a); return 0;

  case 0x4820: return r4820;
  case 0x4821: return r4821;
  case 0x4822: return r4822;
  case 0x4823: return r4823;
  case 0x4824: return r4824;
  case 0x4825: return r4825;
  case 0x4826: return r4826;
  case 0x4827: return r4827;
  case 0x4828: return r4828;
  case 0x4829: return r4829;
  case 0x482a: return r482a;
  case 0x482b: return r482b;
  case 0x482c: return r482c;
  case 0x482d: return r482d;
  case 0x482e: return r482e;
  case 0x482f: return r482f;

  case 0x4830: return r4830;
  case 0x4831: return r4831;
  case 0x4832: return r4832;
  case 0x4833: return r4833;
  case 0x4834: return r4834;
  default: return data;
  }
}

// The chip alone sets the results at 4828-482D and the flags at 480C and 482F; writes to them
// match no case and are dropped.
void SPC7110::write(uint24 address, uint8 data) {
  cpu.synchronize(*this);
  switch (decodeRegister(address)) {
  case 0x4801: r4801 = data; break;
  case 0x4802: r4802 = data; break;
  case 0x4803: r4803 = data; break;
  case 0x4804:
    r4804 = data;
    // The table lookup happens at once, so 4801-4803 must hold the table's address before the
    // entry number is written. Entry 3 lies 12 bytes in.
    dcuLoadAddress();
    break;
  case 0x4805: r4805 = data; break;
  case 0x4806:
    r4806 = data;
    // Until dcuBeginTransfer() sets this bit again, reads of 4800 return 0. The number of rows to
    // skip is read there too, so 4805 should be written before 4806.
    setBit(r480c, 7, 0);
    dcuPending = true;
    break;
  case 0x4807: r4807 = data; break;
  case 0x4809: r4809 = data; break;
  case 0x480a: r480a = data; break;
  case 0x480b: r480b = data; break;

  case 0x4811: r4811 = data; break;
  case 0x4812: r4812 = data; break;
  case 0x4813:
    r4813 = data;
    // The highest byte completes the offset. Writing 4811 or 4812 alone leaves the old byte in the
    // port.
    dataPortRead();
    break;
  case 0x4814:
    r4814 = data;
    dataPortAdjust(Trigger::Write4814);
    break;
  case 0x4815:
    r4815 = data;
    // In this mode the adjust is part of the address, so the byte fetched ahead is out of date
    // once the adjust changes.
    if (bit(r4818, 1)) dataPortRead();
    dataPortAdjust(Trigger::Write4815);
    break;
  case 0x4816: r4816 = data; break;
  case 0x4817: r4817 = data; break;
  case 0x4818:
    r4818 = data;
    // The new mode may add the adjust to the address or stop adding it, which calls for a fresh
    // fetch.
    dataPortRead();
    break;

  case 0x4820: r4820 = data; break;
  case 0x4821: r4821 = data; break;
  case 0x4822: r4822 = data; break;
  case 0x4823: r4823 = data; break;
  case 0x4824: r4824 = data; break;
  case 0x4825:
    r4825 = data;
    // Bit 7 marks the unit as busy until aluFinish() clears it, so a program can poll 482F before
    // it takes the product. The high byte of the multiplier starts the work and is written last.
    r482f |= 0x81;
    mulPending = true;
    break;
  case 0x4826: r4826 = data; break;
  case 0x4827:
    r4827 = data;
    // The high byte of the divisor starts the division, with the same busy bit.
    r482f |= 0x80;
    divPending = true;
    break;
  case 0x482e: r482e = data; break;

  // Only bits 0-2 and 7 are kept, so writing FF reads back as 87.
  case 0x4830: r4830 = data & 0x87; break;
  case 0x4831: r4831 = data; break;
  case 0x4832: r4832 = data; break;
  case 0x4833: r4833 = data; break;
  case 0x4834: r4834 = data; break;
  }
}

}  // namespace SuperFamicom
