; Sleeps between interrupts, and notes for each kind how many came and where the beam was.
.include "demo/console.inc"
header "INTERRUPTS"

nmis = $00                    ; each a count, a dot and a line
irqs = $10

.macro note record
  lda SLHV
  lda STAT78
  inc record
  .repeat 2, counter
    lda OPHCT + counter
    sta record + 2 + 2 * counter
    lda OPHCT + counter
    and #1
    sta record + 3 + 2 * counter
  .endrepeat
.endmacro

.code
reset:
  enter_native
  clear_registers
  stz nmis
  stz irqs
  put16 HTIMEL, 100
  put16 VTIMEL, 50
  put NMITIMEN, $b0
  cli
: wai
  bra :-

nmi:
  note nmis
  rti

irq:
  note irqs
  lda TIMEUP
  rti
