; Stays in emulation mode, where the 65816 stands in for the 6502, and tries the places where it parts from
; it: the stack of PLB, the pointer of (d,x) and the writes of a read-modify-write, each beside a case in
; which it does as the 6502 did.
.include "demo/console.inc"
header "EMULATION MODE"

pulledBank   = $00            ; by PLB with the stack at 01FF
pulledByte   = $01            ; by PLA, the same way
indexedByte  = $02            ; through (d,x), with the direct page off a page boundary
indirectByte = $03            ; through (d), the same way
firstPort    = $40            ; ASL on the work RAM port lands here in emulation mode
secondPort   = $48            ; and here in native mode

.code
reset:
  sei
  ldx #0
  lda #0
: sta $00,x
  .repeat 4, page
    sta $0100 * (page + 1),x
  .endrepeat
  inx
  bne :-

  ; PLB is the 65816's own, and pulls from 0200; PLA pulls from 0100. Both leave S in page 1, so a push
  ; after PLB does not land on 0200.
  put $0200, $12
  ldx #$ff
  txs
  plb
  lda #$5a
  pha
  pla
  phb
  pla
  sta f:pulledBank            ; B now sends absolute addresses to bank 12
  ldx #0
  phx
  plb
  put $0100, $34
  ldx #$ff
  txs
  pla
  sta pulledByte

  ; With D = 0301, (FD,X) with X = 1 finds its pointer at 03FF and 0300; (FE) at 03FF and 0400.
  put $03ff, $80
  put $0300, $11
  put $0400, $12
  put $1180, $aa
  put $1280, $bb
  lda #$03
  xba
  lda #$01
  tcd
  ldx #1
  lda ($fd,x)
  sta a:indexedByte
  lda ($fe)
  sta a:indirectByte
  lda #0
  xba
  lda #0
  tcd

  ; The port steps on every access: emulation mode writes the byte back before the result.
  put firstPort, $05
  stz WMADDM
  stz WMADDH
  put WMADDL, firstPort
  asl WMDATA
  clc
  xce
  put secondPort, $05
  put WMADDL, secondPort
  asl WMDATA
  stp

nmi:
irq:
  rti
