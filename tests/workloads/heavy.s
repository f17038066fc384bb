; Everything at once: four layers, 128 objects, both windows, colour math with the sub screen, six HDMA
; channels, 2 KiB of tiles a frame, and an S-CPU that never waits.

.include "tests/workloads/scene.inc"

Scratch = $7e2000

.code
setup:
  stz BGMODE
  .repeat 4, layer
    put BG1SC + layer, $40 + layer * 8 + 1
  .endrepeat
  put BG12NBA, $10
  put BG34NBA, $32
  put TM, %11011
  put TS, %11110
  put W12SEL, $a2
  put W34SEL, $8b
  put WOBJSEL, $a8
  put WBGLOG, %00101000
  put WOBJLOG, %1000
  put TMW, %10011
  put TSW, %00100
  put CGWSEL, $22             ; the sub screen, outside the colour window
  put CGADSUB, $7f            ; added and halved
  hdma 1, 1, WH0, first_window
  hdma 2, 1, WH2, second_window
  hdma 3, 2, BG2HOFS, wave
  hdma 4, 2, BG3VOFS, wave
  hdma 5, 0, COLDATA, tint
  hdma 6, 3, CGADD, backdrop
  rts

animate:
  lda frame
  scroll BG1HOFS
  scroll BG2VOFS
  asl
  scroll BG3HOFS
  eor #$ff
  scroll BG4HOFS
  scroll BG4VOFS
  stz VMADDL
  and #$3c
  sta VMADDH
  dma 1, VMDATAL, noise_high, 2048
  put HDMAEN, %01111110
  rts

; A mix of ROM, work RAM, the stack and the multiplier, in both widths.
rest:
  lda frame
  ldx #0
@next:
  pha
  lda f:noise_low,x
  sta WRMPYA
  sta WRMPYB
  rep #$21
  lda f:noise_high,x
  rol
  eor #$5a5a
  adc RDMPYL
  sta f:Scratch,x
  txa
  adc #2
  and #$1ffe
  tax
  sep #$20
  pla
  cmp frame
  beq @next
  rts

.macro first_edges line
  sine swing, line, 112, 30
  .byte 40 + swing, 140 - swing
.endmacro

.macro second_edges line
  sine swing, line, 75, 24
  .byte 110 + swing, 220 + swing
.endmacro

.macro wave_offset line
  sine swing, line, 56, 12
  .word 16 + swing
.endmacro

.macro tint_level line
  .byte $20 << (line .mod 3) | line / 8
.endmacro

.macro backdrop_colour line
  .word 0, line / 8 * $0401
.endmacro

.rodata
first_window:  each_line first_edges
second_window: each_line second_edges
wave:          each_line wave_offset
tint:          each_line tint_level
backdrop:      each_line backdrop_colour

header "HEAVY SCENE"
