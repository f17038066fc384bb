; Draws a picture, sets the S-CPU's registers going and stops. After the reset button it only waits for two
; vertical blanks, notes what it finds and turns the display back on.
.include "demo/console.inc"
header "RESET BUTTON"

Marker     = $1000            ; a word that tells the reset from the power-on
Nmis       = $1002            ; counted by the handler
Found      = $1010            ; after the reset: RDIO, then the registers of DMA channel 7
HdmaBytes  = $1100            ; where HDMA puts a byte on every frame
Channel7   = DMAP + $70
Registers7 = 11
Colors     = $03ff5000        ; blue behind, yellow in front

.code
reset:
  enter_native
  ldx Marker
  cpx #$a55a
  bne draw
  jmp again

draw:
  clear_registers
  stz CGADD
  .repeat 4, index
    put CGDATA, .lobyte(Colors >> (8 * index))
  .endrepeat

  ; Tile 1 has its left half in colour 1; every entry of the map at 0400 shows it.
  put VMAIN, $80
  rep #$20
  lda #$0008
  sta VMADDL
  lda #$00f0
  ldx #8
: sta VMDATAL
  dex
  bne :-
  lda #$0400
  sta VMADDL
  lda #1
  ldx #32 * 32
: sta VMDATAL
  dex
  bne :-
  sep #$20
  put BG1SC, $04
  put TM, $01

  ldx #0
: txa
  inc
  sta Channel7,x
  inx
  cpx #Registers7
  bne :-
  stz WRIO

  ldx #HdmaBytes
  stx WMADDL
  stz WMADDH
  hdma 0, $00, WMDATA, table
  put HDMAEN, $01
  put NMITIMEN, $80

  put INIDISP, $0f
  ldx #$a55a
  stx Marker
  stp

again:
  .repeat 2
    lda RDNMI
:   lda RDNMI
    bpl :-
  .endrepeat
  lda RDIO
  sta Found
  ldx #0
: lda Channel7,x
  sta Found + 1,x
  inx
  cpx #Registers7
  bne :-
  put INIDISP, $0f
: bra :-

nmi:
  inc Nmis
irq:
  rti

.rodata
table:
  .byte 1, $77, 0
