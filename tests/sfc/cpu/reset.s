; Gives every register of the 65816 a value that the reset line could change, from bank 80, and stops. The
; reset handler notes the registers before it touches any of them, and again after the reset button.
.include "demo/console.inc"
header "REGISTERS AT RESET"

Marker = $1000                ; a word that tells the reset from the power-on
Found  = $1010                ; A, X, Y, S, D (two bytes each), then B, the program bank, P and E

.code
reset:
  php
  sta Found
  xba
  sta Found + 1
  stx Found + 2
  sty Found + 4
  pla
  sta Found + 12
  tsc
  sta Found + 6
  xba
  sta Found + 7
  tdc
  sta Found + 8
  xba
  sta Found + 9
  phb
  pla
  sta Found + 10
  phk
  pla
  sta Found + 11
  clc
  xce
  lda #0
  rol
  sta Found + 13
  ; The high bytes of X and Y show once they are 16 bits wide.
  rep #$10
  stx Found + 2
  sty Found + 4

  ldx Marker
  cpx #$a55a
  bne setUp
: bra :-

setUp:
  ldx #$a55a
  stx Marker
  jml $800000 + far

far:
  rep #$30
  pea $7f7f
  plb
  plb
  lda #$0300
  tcd
  ldx #$0ff0
  txs
  lda #$1234
  ldx #$5678
  ldy #$9abc
  ; N, D and Z set; M, X, I, V and C clear.
  rep #$ff
  sep #$8a
  stp

nmi:
irq:
  rti
