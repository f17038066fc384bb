; 512 x 448: both layers of mode 5 scrolling in interlace, with 128 interlaced objects.

.include "tests/workloads/scene.inc"

.code
setup:
  put BGMODE, 5
  put SETINI, %11
  put BG1SC, $42
  put BG2SC, $4a
  put BG12NBA, $50
  put TM, %10011
  put TS, %10011
  rts

animate:
  lda frame
  scroll BG1HOFS
  scroll BG2VOFS
  eor #$ff
  scroll BG2HOFS
  rts

rest:
  wait_for_frame
  rts

header "HIRES INTERLACE"
