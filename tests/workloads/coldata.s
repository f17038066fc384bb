; Two layers of mode 1 over objects, added to a fixed colour that the S-CPU changes as fast as it can, all frame
; long.

.include "tests/workloads/scene.inc"

.zeropage
seen: .res 1

.code
setup:
  two_layers
  put CGADSUB, $33
  rts

animate:
  scroll_two_layers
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
