; An SPC7110 board with its Epson clock, used as lightly as a game does. The clock is set to the last second
; before a leap day. Then each frame decompresses 512 bytes of tiles for the screen, copies the time to
; battery RAM at 0200, and waits. The first tiles are also kept in battery RAM, at 0000.
MAP_MODE = $3a
CHIPSET = $f9
RAM_SIZE = 3
.include "demo/console.inc"

DCU_DATA   = $500000
DCU_INDEX  = $4804
DCU_START  = $4806
DCU_STATUS = $480c
RAM_ENABLE = $4830
RTC_SELECT = $4840
RTC_DATA   = $4841
RTC_READY  = $4842

.code
reset:
  enter_native
  clear_registers
  put RAM_ENABLE, $80
  jsr start_tiles
  ldx #0
: lda DCU_DATA
  sta $6000,x
  inx
  cpx #512
  bne :-

  jsr select_clock
  ldx #0
: lda setting,x
  jsr send
  inx
  cpx #setting_end - setting
  bne :-

  ; Noise makes the colours, and every place of the map shows one of the sixteen tiles.
  stz CGADD
  dma $00, CGDATA, $d00100, 32
  put VMAIN, $80
  put16 VMADDL, $0400
  ldx #1024
: txa
  and #15
  sta VMDATAL
  stz VMDATAH
  dex
  bne :-
  put BG1SC, $04
  put BGMODE, 1
  sta TM
  put INIDISP, 15
  put NMITIMEN, $80
: wai
  bra :-

nmi:
  jsr start_tiles
  put16 VMADDL, 0
  dma $01, VMDATAL, DCU_DATA, 512

  jsr select_clock
  lda #$0c
  jsr send
  lda #0
  jsr send
  ldx #0
: bit RTC_READY
  bpl :-
  lda RTC_DATA
  sta $6200,x
  inx
  cpx #13
  bne :-
irq:
  rti

start_tiles:
  stz DCU_INDEX
  stz DCU_START
: bit DCU_STATUS
  bpl :-
  rts

select_clock:
  stz RTC_SELECT
  put RTC_SELECT, 1
  rts

send:
  bit RTC_READY
  bpl send
  sta RTC_DATA
  rts

; Write from register 13: the calendar on, 24 hours, then the time.
setting:
  .byte 3, 13, 2, 0, 4, 9, 5, 9, 5, 3, 2, 8, 2, 2, 0, 4, 2, 3
setting_end:

header "SPC7110 TILES"

; A table of one stream, of four bits per pixel. Any bytes make a stream.
.segment "DATAROM"
  .byte 2, $00, $01, $00
  .res $100 - 4
  .repeat 1024, index
    .byte <(index * index * 37 / 8 + index * 11)
  .endrepeat
