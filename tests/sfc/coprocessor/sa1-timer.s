; The SA-1 spins in ROM, touching nothing that the S-CPU shares, while its timer interrupts it at dot 100
; of every line; or it waits for it in WAI. Each interrupt counts itself in I-RAM and notes where the timer
; stood on entry.

MAP_MODE = $23
CHIPSET  = $35

.include "demo/console.inc"
.include "tests/sfc/coprocessor/sa1.inc"

count    = $3000              ; in I-RAM, two bytes
position = $3002              ; HCR, as the handler's first access found it

.code
reset:
  enter_native
  clear_registers
  put16 CRV, sa1_reset
  put16 CIV, sa1_irq
  stz CCNT
: wai
  bra :-

nmi:
irq:
  rti

sa1_reset:
  clc
  xce
  rep #$30
  stz count
  sep #$20
  put16 HCNT, 100
  put TMC, $01                ; horizontal position only
  put CIC, $40
  put CIE, $40
  cli
.ifdef WAIT_FOR_TIMER
: wai
  bra :-
.else
: bra :-
.endif

sa1_irq:
  pha
  lda HCR
  sta position
  lda HCR + 1
  sta position + 1
  rep #$20
  inc count
  sep #$20
  put CIC, $40
  pla
  rti

header "SA-1 TIMER IN ROM"
