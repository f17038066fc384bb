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
  two_layers
  put DMAP + $70, 1
  put BBAD + $70, <VMDATAL
  rts

animate:
  scroll_two_layers
  rts

header "VRAM DMA"
