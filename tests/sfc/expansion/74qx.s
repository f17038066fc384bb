; Begins with a boot program for the link device, which notes the plug-in's greeting and its answer to an "A".
; The game behind it counts how often it has been started.
.include "demo/console.inc"
header "LINK"

STATUS = $21fe
DATA = $21ff

greeting = $00
answer = $01
starts = $02
warm = $03

.macro receive place
: bit STATUS
  bpl :-
  lda DATA
  sta place
.endmacro

.code
.a8
  receive greeting
  lda #'A'
  sta DATA
  receive answer
  jmp ($fffc)

reset:
  lda #'W'
  cmp warm
  beq :+
  sta warm
  stz starts
: inc starts
nmi:
irq:
  stp
