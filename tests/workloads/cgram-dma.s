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
  two_layers
  put DMAP + $70, 0
  put BBAD + $70, <CGDATA
  rts

animate:
  scroll_two_layers
  rts

header "CGRAM DMA"
