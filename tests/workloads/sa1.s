; An SA-1 that never rests: it draws a moving pattern into BW-RAM with its multiplier, while the S-CPU moves
; the objects and copies a part of the pattern to video memory in every frame.

MAP_MODE = $23
CHIPSET  = $34
RAM_SIZE = 5

.include "tests/workloads/scene.inc"
.include "tests/sfc/coprocessor/sa1.inc"

Pattern     = $400000
PatternSize = $1000
phase       = $3000           ; in I-RAM

.code
setup:
  put BGMODE, 1
  put BG1SC, $40
  put BG2SC, $48
  put TM, %10011
  put16 CRV, draw
  stz CCNT
  rts

animate:
  put16 VMADDL, 0
  dma 1, VMDATAL, Pattern, PatternSize
  rts

rest:
  wait_for_frame
  rts

draw:
  clc
  xce
  rep #$30
@picture:
  inc phase
  lda phase
  sta MA
  ldx #PatternSize - 2
: stx MB
  txa
  eor MR + 1
  adc f:noise_low,x
  sta f:Pattern,x
  dex
  dex
  bpl :-
  bra @picture

header "BUSY SA-1"
