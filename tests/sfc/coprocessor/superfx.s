; A busy SuperFX. The GSU draws picture after picture, a turning texture under moving rings, into two buffers
; in turn. The S-CPU, running from work RAM, restarts it at each interrupt and meanwhile borrows the RAM in
; three vertical blanks to copy the finished picture into the hidden half of video RAM.
CHIPSET = $15
EXPANSION_RAM_SIZE = 6
.include "demo/console.inc"
.include "demo/gsu.inc"

header "SUPERFX"

; The vectors that the S-CPU sees while the GSU has the ROM.
nmi = $0108
irq = $010c

PICTURE_SIZE = 256 * 128 / 2
PIECE_SIZE   = $1600          ; fits into one vertical blank
SCREEN_MODE  = SCMR_RON | 1   ; 128 lines of 16 colours
TILE_MAP     = $7c00
BLANK_TILE   = 512

.zeropage
drawn:      .res 1            ; counted by the interrupts
blanks:     .res 1
screenBase: .res 1            ; of the picture being drawn: 1 or 17 KiB
hiddenHalf: .res 1            ; of video RAM, as BG12NBA has it: 0 or 4

.code
reset:
  enter_native
  clear_registers
  put VMAIN, $80
  dma $09, VMDATAL, zero, $10000
  dma $00, CGDATA, palette, 32
  put16 VMADDL, TILE_MAP
  dma $01, VMDATAL, tileMap, $800
  put BGMODE, 1
  put BG1SC, >TILE_MAP
  put BG1VOFS, $ff
  sta BG1VOFS
  put TM, 1
  put INIDISP, 15

  ldx #residentEnd - nmi - 1
: lda resident,x
  sta nmi,x
  dex
  bpl :-

  stz drawn
  put screenBase, 1
  sta SCBR
  put hiddenHalf, 4
  put CLSR, 1
  put SCMR, SCREEN_MODE | SCMR_RAN
  jmp main

.macro await counter
  bra :++
: wai
: lda counter
  beq :--
  stz counter
.endmacro

resident:
.org nmi
  inc blanks
  rti
  nop
  .assert * = irq, error
  bit GSU_SFR + 1
  inc drawn
  rti

main:
  put16 GSU_R15, firstPicture
  put NMITIMEN, $80
  cli
show:
  await drawn
  lda screenBase
  eor #16
  sta SCBR
  put16 GSU_R15, nextPicture

  stz A1TL
  lda screenBase
  asl
  asl
  sta A1TH
  put A1B, $70
  stz VMADDL
  lda hiddenHalf
  .repeat 4
    asl
  .endrepeat
  sta VMADDH
  ldx #PIECE_SIZE
  jsr copyPiece
  jsr copyPiece
  ldx #PICTURE_SIZE - 2 * PIECE_SIZE
  jsr copyPiece

  lda hiddenHalf
  sta BG12NBA
  eor #4
  sta hiddenHalf
  lda screenBase
  eor #16
  sta screenBase
  bra show

copyPiece:
  stx DASL
  stz blanks
  await blanks
  put SCMR, SCREEN_MODE
  put MDMAEN, 1
  put SCMR, SCREEN_MODE | SCMR_RAN
  rts
residentEnd:
.reloc

gsu_begin
; Texture coordinates are 8.8 numbers. These two, in RAM, are those of the start of the line.
lineU = 0
lineV = 2

; r3, r4: the step through the texture from one pixel to the next;  r7, r8: the place in it
; r5: the centre of the rings;  r6: their density;  r9: the squared distance of the line from them
firstPicture:
  ibt r0, #^texture / 2 + $40
  romb
  ibt r0, #1                  ; no colour is transparent
  cmode
  iwt r3, #$0180
  ibt r4, #0
  iwt r6, #$0180

nextPicture:
  cache
  from r4                     ; turn by a sixteenth of a radian
  .repeat 4
    asr
  .endrepeat
  from r3
  to r3
  sub r0
  from r3
  .repeat 4
    asr
  .endrepeat
  with r4
  add r0

  from r4                     ; the rings follow the turn
  asr
  asr
  iwt r5, #128
  to r5
  add r5

  from r4                     ; from the middle of the picture to its corner
  sub r3
  sub r3
  .repeat 6
    add r0
  .endrepeat
  sms (lineU), r0
  sub r0
  sub r3
  sub r4
  sub r4
  .repeat 6
    add r0
  .endrepeat
  sms (lineV), r0

  ibt r2, #0
line:
  lms r7, (lineU)
  from r7
  sub r4
  sbk
  lms r8, (lineV)
  from r8
  add r3
  sbk
  ibt r0, #-64
  add r2
  to r9
  mult r0
  ibt r1, #0
  iwt r12, #256
  move r13, r15

  to r14
  merge
  with r7
  add r3
  with r8
  add r4
  from r1
  sub r5
  mult r0
  add r9
  fmult
  to r11
  getb
  add r11
  color
  loop
  plot

  inc r2
  from r2
  lob
  bpl line
  nop
  rpix                        ; brings the last pixels out of the pixel caches
  stop
  nop
gsu_end

.rodata
zero:
  .byte 0

; From black through blue and white to red.
palette:
  .word $0000, $2060, $38c2, $5144, $65e7, $76ac, $7f53, $7fda
  .word $6fff, $4bbf, $2b1f, $165d, $0d79, $08d4, $084e, $0807

; The picture's characters run down its columns.
tileMap:
  .repeat 32, row
    .repeat 32, column
      .if row >= 6 && row < 22
        .word column * 16 + row - 6
      .else
        .word BLANK_TILE
      .endif
    .endrepeat
  .endrepeat

; 256 x 256 texels fill one of the GSU's 64 KiB banks.
.macro texture_rows first
  .repeat 128, u
    .repeat 16, v
      .res 16, ((first + u) >> 4 ^ v) & 7
    .endrepeat
  .endrepeat
.endmacro

.segment "BANK2"
texture:
  texture_rows 0
.segment "BANK3"
  texture_rows 128
