; The heavy scene, with an SA-1 that never waits for the S-CPU: it computes in its registers and reads only
; the ROM, so it never touches a memory or a register that the two processors share.

MAP_MODE = $23
CHIPSET  = $34
RAM_SIZE = 5

.include "tests/workloads/scene.inc"
.include "tests/sfc/coprocessor/sa1.inc"

.code
start_chip:
  put16 CRV, compute
  stz CCNT
  rts

.include "tests/workloads/heavy.inc"

.code
compute:
  clc
  xce
  rep #$30
  ldx #0
  ldy #$1234
@next:
  tya
  adc f:noise_low,x
  eor f:noise_high,x
  rol
  xba
  tay
  txa
  adc #3
  and #$7ffe
  tax
  bra @next

header "SA-1 FLAT"
