; The DMA begins as the NMI's handler returns, in the vertical blank, and goes on into the picture, where
; what it sends is lost.

.macro begin
  wait_for_frame
.endmacro

.macro start
  put MDMAEN, 1
.endmacro

.include "tests/workloads/long-dma.inc"

header "LONG DMA IN VBLANK"
