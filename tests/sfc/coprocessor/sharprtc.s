; Sets the Sharp clock to the last second before a leap day, then keeps copying its digits to battery RAM.
MAP_MODE = $35
CHIPSET = $55
RAM_SIZE = 3
.include "demo/console.inc"

RTC_DATA    = $2800
RTC_COMMAND = $2801

.code
reset:
  enter_native
  ; The clock ticks once at power-on, which must not fall among the digits.
: bit HVBJOY
  bpl :-
  ldx #0
: lda setting,x
  sta RTC_COMMAND
  inx
  cpx #14
  bne :-

copy:
  put RTC_COMMAND, $0d
  lda RTC_DATA
  ldx #0
: lda RTC_DATA
  sta $700000,x
  inx
  cpx #13
  bne :-
  bra copy

setting:
  .byte $0e, 0, 9, 5, 9, 5, 3, 2, 8, 2, 2, 4, 2, 10

nmi:
irq:
  rti

header "SHARP CLOCK"
