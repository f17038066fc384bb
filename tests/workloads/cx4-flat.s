; A Cx4 that never halts: it mixes numbers with its multiplier and shifter into its data RAM, and once in 256
; rounds calls a second page. The S-CPU, out of the ROM, copies one of the chip's registers all the while.

CHIPSET = $f3
.include "demo/console.inc"
.include "tests/sfc/coprocessor/hg51b.inc"

CX4_OFFSET = $7f49
CX4_PAGE   = $7f4d
CX4_START  = $7f4f
CX4_R0     = $7f80

.zeropage
latest: .res 3

.bss
watch: .res 16

.code
reset:
  enter_native
  ldx #15
: lda watch_image,x
  sta watch,x
  dex
  bpl :-
  put16 CX4_OFFSET, $8000
  put CX4_OFFSET + 2, ^mixing
  stz CX4_PAGE
  stz CX4_PAGE + 1
  jmp watch

; Runs from work RAM, as the ROM is the Cx4's from the start on.
watch_image:
  stz CX4_START
: ldx CX4_R0
  stx latest
  lda CX4_R0 + 2
  sta latest + 2
  bra :-

nmi:
irq:
  rti

.segment "BANK1"
mixing:
  .word PAGE_LOW | 1
  .word LOAD | IMMEDIATE | 1
  .word STORE | R0
  .word LOAD | IMMEDIATE | 0
  .word STORE | R1
round:
  .word STORE | RAM_ADDRESS
  .word LOAD | R0
  .word MULTIPLY | R0
  .word LOAD | PRODUCT_LOW
  .word ADD | IMMEDIATE | $35
  .word XOR | R1
  .word ROTATE | IMMEDIATE | 5
  .word STORE | R0
  .word STORE | RAM_DATA
  .word WRITE_RAM | IMMEDIATE | 0
  .word LOAD | R1
  .word ADD | IMMEDIATE | 1
  .word STORE | R1
  .word AND_WITH | IMMEDIATE | $ff
  .word CALL | FAR | JUMP_Z(second_page)
  .word JUMP round
  .res mixing + 512 - *

second_page:
  .word SHIFT_LEFT | IMMEDIATE | 3
  .word SUBTRACT | R0
  .word STORE | R0
  .word RETURN

header "CX4 FLAT"
