; Two layers of mode 1 over objects, while 8 KiB after 8 KiB of tiles go to video memory all frame long.

.include "tests/workloads/scene.inc"

StreamSize = $2000

.macro aim
  lda frame
  and #$3f
  sta VMADDH
  stz VMADDL
.endmacro

.include "tests/workloads/stream.inc"

.code
setup:
  put BGMODE, 1
  put BG1SC, $40
  put BG2SC, $48
  put BG12NBA, $10
  put TM, %10011
  put DMAP + $70, 1
  put BBAD + $70, <VMDATAL
  rts

animate:
  lda frame
  scroll BG1HOFS
  scroll BG2VOFS
  rts

header "VRAM DMA"
