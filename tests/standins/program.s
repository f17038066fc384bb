; Stands in for the Super Game Boy cartridge's program. It starts the Game Boy, shows its screen with the top
; left pixel at (48, 40), and passes it the first pad. Of the commands it knows only PAL01, and takes the first
; four colours of that for the whole screen.

.include "demo/console.inc"

; ICD2
LCD_ROW     = $6000           ; the row being drawn in bits 3-7, the bank that it goes into in bits 0-1
ROW_SELECT  = $6001
PACKET_TAKE = $6002
CONTROL     = $6003
PLAYER1     = $6004
PACKET      = $7000
ROW_DATA    = $7800

PAL01       = $01             ; the command's first byte: number 0, one packet long

COLUMNS     = 20
ROWS        = 18
ROW_BYTES   = COLUMNS * 16
BORDER_TILE = COLUMNS * ROWS
MAP         = $1000           ; a word address in VRAM; the tiles begin at 0
FIRST_CELL  = 5 * 32 + 6

CHIPSET     = $e3
ROM_SIZE    = 5
header "Super GAMEBOY"

.zeropage
bank:   .res 1                ; the next to be collected
status: .res 1
behind: .res 1
pad:    .res 2

.bss
tiles:  .res ROWS * ROW_BYTES

.code
reset:
  enter_native
  clear_registers
  jsr set_up_screen
  stz bank
  put NMITIMEN, $01           ; the pads are read automatically
  put CONTROL, $01
  put CONTROL, $81

loop:
  jsr collect_row
  lda RDNMI
  bpl loop
  jsr upload_tiles
  jsr take_packets
  put INIDISP, $0f
  jsr pass_pad
  bra loop

nmi:
irq:
  rti

; One background: the Game Boy's tiles in the order of its screen, in a frame of the darkest shade.
set_up_screen:
  put BG1SC, >MAP
  put TM, $01
  put BG1VOFS, $ff            ; the first line shown is line 1
  sta BG1VOFS
  dma $00, CGDATA, greys, 8
  put VMAIN, $80
  put16 VMADDL, BORDER_TILE * 8
  dma $09, VMDATAL, solid, 16

  put16 VMADDL, MAP
  ldx #BORDER_TILE
  ldy #32 * 32
@border:
  stx VMDATAL
  dey
  bne @border

  rep #$20
  lda #MAP + FIRST_CELL
  ldx #0
@row:
  sta VMADDL
  ldy #COLUMNS
@cell:
  stx VMDATAL
  inx
  dey
  bne @cell
  clc
  adc #32
  cpx #BORDER_TILE
  bne @row
  sep #$20

  put16 WMADDL, tiles
  stz WMADDH
  dma $08, WMDATA, solid, ROWS * ROW_BYTES
  rts

; A bank is finished once the chip has moved on from it. Its row lies as far behind the row being drawn as the
; bank lies behind the one being written.
collect_row:
  lda LCD_ROW
  sta status
  sec
  sbc bank
  and #3
  beq @done
  sta behind

  lda status
  lsr
  lsr
  lsr
  sec
  sbc behind
  bcs :+
  adc #ROWS
: rep #$20
  and #$00ff
  asl
  tax
  sep #$20
  ldy row_addresses,x
  sty WMADDL

  lda bank
  sta ROW_SELECT
  inc bank
  dma $08, WMDATA, ROW_DATA, ROW_BYTES
@done:
  rts

; This takes nearly the whole vertical blank. If it runs over, the screen stays dark for a line of the frame.
upload_tiles:
  put INIDISP, $80
  put16 VMADDL, 0
  dma $01, VMDATAL, tiles, ROWS * ROW_BYTES
  rts

take_packets:
  lda PACKET_TAKE
  beq @done
  lda PACKET
  cmp #PAL01
  bne take_packets
  stz CGADD
  dma $00, CGDATA, PACKET + 1, 8
  bra take_packets
@done:
  rts

pass_pad:
  rep #$20
  ldx #0
@button:
  lda JOY1L
  and buttons,x
  cmp #1                      ; sets the carry for a pressed button
  rol pad
  inx
  inx
  cpx #16
  bne @button
  sep #$20
  lda pad
  eor #$ff
  sta PLAYER1
  rts

; Start, Select, B, A, Down, Up, Left and Right, as the console reads them.
buttons: .word $1000, $2000, $8000, $0080, $0400, $0800, $0200, $0100
greys:   .word $7fff, $56b5, $294a, $0000
solid:   .byte $ff

row_addresses:
.repeat ROWS, row
  .addr tiles + row * ROW_BYTES
.endrepeat
