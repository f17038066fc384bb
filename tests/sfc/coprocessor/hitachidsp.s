; Has the Cx4 add up its data ROM, every entry times three, again and again.
; The latest sum is at 0000, and the number of sums at 0003.
CHIPSET = $f3
.include "demo/console.inc"
.include "tests/sfc/coprocessor/hg51b.inc"

CX4_OFFSET = $7f49
CX4_PAGE   = $7f4d
CX4_START  = $7f4f
CX4_STATUS = $7f5e
CX4_R0     = $7f80
CX4_R1     = $7f83

.zeropage
sum:   .res 3
count: .res 1

.bss
run: .res 16

.code
reset:
  enter_native
  stz count
  ldx #15
: lda run_image,x
  sta run,x
  dex
  bpl :-
  put16 CX4_OFFSET, $8000
  put CX4_OFFSET + 2, ^summation
  put16 CX4_PAGE, 1
  put16 CX4_R0, 3
  stz CX4_R0 + 2

ask:
  jsr run
  ldx CX4_R1
  stx sum
  lda CX4_R1 + 2
  sta sum + 2
  inc count
  bra ask

; Runs from work RAM, as the ROM is the Cx4's until it halts.
run_image:
  stz CX4_START
: bit CX4_STATUS
  bvs :-
  rts

nmi:
irq:
  rti

.segment "BANK1"
  .res 512
summation:
  .word LOAD | IMMEDIATE | 0
  .word STORE | R1
term:
  .word STORE | R2
  .word READ_ROM
  .word LOAD | ROM_DATA
  .word MULTIPLY | R0
  .word LOAD | PRODUCT_LOW
  .word ADD | R1
  .word STORE | R1
  .word LOAD | R2
  .word ADD | IMMEDIATE | 1
  .word STORE | R2
  .word LOAD | IMMEDIATE | 4
  .word COMPARE | SHIFT_8 | R2
  .word JUMP_Z done
  .word LOAD | R2
  .word JUMP term
done:
  .word HALT

header "CX4 SUM"
