; The DMA begins in the middle of the picture, in forced blank, which lasts until the next NMI. MDMAEN and
; HDMAEN are written together, so that the DMA is taken up in the store's last cycle and begins with the
; next instruction's first.

.macro begin
  .local wait
wait:
  lda STAT78                  ; the next read of OPVCT gives the low byte
  lda SLHV
  lda OPVCT
  cmp #100
  bne wait
  put INIDISP, $80
.endmacro

.macro start
  rep #$20
  lda #$0001
  sta MDMAEN
  sep #$20
.endmacro

.include "tests/workloads/long-dma.inc"

header "LONG DMA IN BLANK"
