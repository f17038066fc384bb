; Shows a picture in which no two neighbouring lines or columns are alike, and reports in its battery RAM how
; often it has started and what the controller ports give.
.include "demo/console.inc"
CHIPSET = 2
RAM_SIZE = 1
header "PROBE"

starts = $700000
frames = $700001
pads   = $700002              ; the four words of the automatic read

.macro count address
  lda address
  inc
  sta address
.endmacro

.code
reset:
  enter_native
  clear_registers
  count starts

  ; All of video RAM is this code, over and over: as tiles and as map.
  put VMAIN, $80
  put16 VMADDL, 0
  ldy #$100
: dma 1, VMDATAL, reset, $100
  dey
  bne :-
  stz CGADD
  ldx #$200
: txa
  sta CGDATA
  dex
  bne :-

  ; Interlaced mode 5 with overscan fills 512 x 478.
  put BGMODE, 5
  put TM, 1
  sta TS
  put SETINI, $05
  put INIDISP, $0f
  put NMITIMEN, $81
: wai
  bra :-

nmi:
  count frames
  ldx #200                    ; until the automatic read is over
: dex
  bne :-
: lda JOY1L,x
  sta pads,x
  inx
  cpx #8
  bne :-
irq:
  rti
