; The SA-1 counts in I-RAM as fast as it can, from ROM: nine cycles a count, of which only the read and the
; write of the count are in I-RAM.

.include "demo/console.inc"
.include "tests/sfc/coprocessor/sa1.inc"

count = $3000                 ; in I-RAM

.code
  clc
  xce
  sep #$30
  stz count
: inc count                   ; six cycles
  bra :-                      ; three
