// The data port: one byte of the data ROM, always fetched ahead. Its mode, in 4818:
//   bit 0  step by the stride, not by 1      bit 3     the adjust is signed
//   bit 1  read at offset + adjust           bit 4     step the adjust, not the offset
//   bit 2  the stride is signed              bits 5-6  which access adds the adjust to the offset
#include "sfc/coprocessor/spc7110/spc7110.hpp"

namespace SuperFamicom {

int SPC7110::extendedAdjust() const { return bit(r4818, 3) ? int16(dataAdjust()) : dataAdjust(); }

void SPC7110::setDataOffset(uint offset) {
  r4811 = byte(offset, 0);
  r4812 = byte(offset, 1);
  r4813 = byte(offset, 2);
}

void SPC7110::setDataAdjust(uint adjust) {
  r4814 = byte(adjust, 0);
  r4815 = byte(adjust, 1);
}

void SPC7110::dataPortRead() { r4810 = dataromRead(dataOffset() + (bit(r4818, 1) ? extendedAdjust() : 0)); }

void SPC7110::dataPortIncrement4810() {
  int stride = bit(r4818, 0) ? dataStride() : 1;
  if (bit(r4818, 2)) stride = int16(stride);
  if (bit(r4818, 4)) {
    setDataAdjust(dataAdjust() + stride);
  } else {
    setDataOffset(dataOffset() + stride);
  }
  dataPortRead();
}

void SPC7110::dataPortAdjust(Trigger access) {
  if (access != Trigger(bits(r4818, 5, 6))) return;
  setDataOffset(dataOffset() + extendedAdjust());
  dataPortRead();
}

}  // namespace SuperFamicom
