; The two processors in conversation, round after round. The S-CPU interrupts the SA-1 with a number n from
; 0 to 15. The SA-1 draws a 16 x 8 bitmap whose pixel i is i * n / 8, starts character conversion, and so
; interrupts the S-CPU, which copies the two characters to `results` + 64 n. The screen turns green once
; every number has had its turn.

MAP_MODE = $23
CHIPSET  = $35
RAM_SIZE = 5

.include "demo/console.inc"
.include "tests/sfc/coprocessor/sa1.inc"

rounds  = $00
results = $0400
ready   = $3000               ; in I-RAM
buffer  = $3100
BITMAP  = $600000
BWRAM   = $400000

.code
reset:
  enter_native
  clear_registers
  put INIDISP, $0f
  put16 rounds, 0
  put16 CRV, sa1_reset
  put16 CIV, sa1_irq
  stz CCNT
: lda ready
  beq :-
  put SIE, $20
  put CCNT, $80
  cli
: wai
  bra :-

; Found only through SIV.
converted:
  rep #$20
  lda rounds
  and #15
  xba
  lsr
  lsr
  ora #results
  sta WMADDL
  inc rounds
  sep #$20
  stz WMADDH
  dma 0, WMDATA, BWRAM, 64
  put CDMA, $80
  put SIC, $20

  lda rounds
  and #15
  bne :+
  stz CGADD
  put CGDATA, $e0
  put CGDATA, $03
  lda #0
: ora #$80
  sta CCNT
  rti

nmi:
irq:
  stp

sa1_reset:
  clc
  xce
  rep #$10
  ldx #$07ff
  txs
  put16 SIV, converted
  put SCNT, $40
  put CIE, $80
  sta ready
  cli
: wai
  bra :-

sa1_irq:
  put CIC, $80
  lda CFR
  and #15
  sta MA
  stz MA + 1
  ldx #16 * 8 - 1
: stx MB
  lda MR
  lsr
  lsr
  lsr
  sta f:BITMAP,x
  dex
  bpl :-

  put DCNT, $b0               ; type 1 conversion
  put CDMA, $05               ; two characters wide, four bits a pixel
  put16 SDA, .loword(BWRAM)
  put SDA + 2, ^BWRAM
  put16 DDA, buffer
  rti

header "SA-1 CONVERSATION"
