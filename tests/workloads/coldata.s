; Two layers of mode 1 over objects, added to a fixed colour that the S-CPU changes as fast as it can, all frame
; long.

.include "tests/workloads/scene.inc"

.zeropage
seen: .res 1

.code
setup:
  put BGMODE, 1
  put BG1SC, $40
  put BG2SC, $48
  put BG12NBA, $10
  put TM, %10011
  put CGADSUB, $33
  rts

animate:
  lda frame
  scroll BG1HOFS
  scroll BG2VOFS
  rts

rest:
  lda frame
  sta seen
@next:
  rep #$20
  txa
  inc
  and #$7fff
  tax
  sep #$20
  lda f:noise_low,x
  sta COLDATA
  lda frame
  cmp seen
  beq @next
  rts

header "COLDATA"
