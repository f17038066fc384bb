; Keeps the buttons of the first pad in its battery RAM, so that the RAM changes when, and only when, the
; player presses or releases one. At reset it also asks the MSU1 for its first track.
.include "demo/console.inc"
CHIPSET = 2
RAM_SIZE = 1
header "RECORDER"

MSU_TRACK = $2004

buttons = $700000

.code
reset:
  enter_native
  clear_registers
  put MSU_TRACK, 1
  stz MSU_TRACK + 1
  put NMITIMEN, $81
: wai
  bra :-

nmi:
  ldx #200                    ; until the automatic read is over
: dex
  bne :-
  lda JOY1L
  sta buttons
  lda JOY1H
  sta buttons + 1
irq:
  rti
