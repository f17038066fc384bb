; Resets the ST018, then asks it again and again for the sum of its data ROM.
; The latest sum is at 0000, and the number of sums at 0004.
MAP_MODE = $30
CHIPSET = $f5
RAM_SIZE = 3
.include "demo/console.inc"

ARM_DATA    = $3800
ARM_COMMAND = $3802
ARM_STATUS  = $3804

.zeropage
sum:   .res 4
count: .res 1

.code
reset:
  enter_native
  stz count
  put ARM_STATUS, 1
  stz ARM_STATUS
: lda ARM_STATUS
  bpl :-

ask:
  ldx #0
: lda ARM_STATUS
  and #8
  bne :-
  lda request,x
  sta ARM_COMMAND
  inx
  cpx #9
  bne :-

  ldx #0
: lda ARM_STATUS
  lsr
  bcc :-
  lda ARM_DATA
  sta sum,x
  inx
  cpx #4
  bne :-
  inc count
  bra ask

request:
  .byte 7
  .dword $a0000000, $2000

nmi:
irq:
  rti

header "ST018 SUM"
