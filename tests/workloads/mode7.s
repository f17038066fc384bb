; A mode 7 plane that turns and travels, put in perspective and in fog by HDMA, under 128 objects.

.include "tests/workloads/scene.inc"

Angles = 64

.code
setup:
  put BGMODE, 7
  put TM, %10001
  put CGADSUB, $01
  .repeat 4, element
    hdma 1 + element, 2, M7A + element, cosines
  .endrepeat
  hdma 5, 0, COLDATA, fog
  rts

; Points a channel at the cosines of the frame's angle plus some quarter turns.
.macro turn channel, quarters
  lda frame
  rep #$21
  adc #(quarters) * Angles / 4
  and #Angles - 1
  asl
  tax
  sep #$20
  ldy tables,x
  sty A1TL + (channel) * $10
.endmacro

animate:
  turn 1, 0                   ;  cos  sin
  turn 2, 3
  turn 3, 1                   ; -sin  cos
  turn 4, 0
  lda frame
  lsr
  scroll BG1HOFS
  scroll BG1VOFS
  ora #$80
  scroll M7X
  sta M7Y
  put M7Y, 1
  put HDMAEN, %00111110
  rts

rest:
  wait_for_frame
  rts

.macro fog_level line
  .byte $e0 | 200 / (line + 8)
.endmacro

.macro scaled_cosine line
  .word .loword(cosine * 96 / (line + 24))
.endmacro

.rodata
fog: each_line fog_level
tables:
  .repeat Angles, angle
    .addr .loword(cosines) + angle * (2 * 224 + 3)
  .endrepeat

.segment "BANK3"
cosines:
  .repeat Angles, angle
    sine cosine, angle + Angles / 4, Angles, 256
    each_line scaled_cosine
  .endrepeat

header "MODE 7 PLANE"
