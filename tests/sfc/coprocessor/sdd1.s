; Decompresses 512 bytes of the stream at C1:0000 and copies them to battery RAM.
MAP_MODE = $32
CHIPSET = $45
RAM_SIZE = 3
.include "demo/console.inc"

WATCHED = $4800
ARMED   = $4801

.code
reset:
  enter_native
  put16 WMADDL, 0
  stz WMADDH
  put WATCHED, 1
  sta ARMED
  dma $08, WMDATA, $c10000, 512
  ldx #511
: lda a:0,x
  sta $6000,x
  dex
  bpl :-
  stp

nmi:
irq:
  rti

header "S-DD1 UNPACK"
