; Two layers of mode 1 over objects, while the whole palette goes to CGRAM again and again all frame long.

.include "tests/workloads/scene.inc"

StreamSize = 512

.macro aim
  lda frame
  sta CGADD
.endmacro

.include "tests/workloads/stream.inc"

.code
setup:
  put BGMODE, 1
  put BG1SC, $40
  put BG2SC, $48
  put BG12NBA, $10
  put TM, %10011
  put DMAP + $70, 0
  put BBAD + $70, <CGDATA
  rts

animate:
  lda frame
  scroll BG1HOFS
  scroll BG2VOFS
  rts

header "CGRAM DMA"
