; Uploads a sound program and a BRR sample through the boot program, as games do. The program plays the
; sample, a square wave of 32 samples a period, at half pitch on the left only.

.include "demo/console.inc"
.include "demo/spc700.inc"

Directory = $1200
Sample    = Directory + 4

.zeropage
source: .res 2
length: .res 2

.code
; Sends the command for an address, with `flag` in port 1. A holds the value for port 0.
.macro command address, flag
  put16 APUIO2, address
  ldx #flag
  jsr send_command
.endmacro

.macro block data, size, address
  command address, 1
  put16 source, data
  put16 length, size
  jsr send_block
.endmacro

reset:
  enter_native
  ldx #$bbaa
: cpx APUIO0
  bne :-
  lda #$cc
  block player, player_size, player_origin
  block sound, sound_size, Directory
  command player_origin, 0
: bra :-

nmi:
irq:
  rti

send_command:
  pha
  txa
  sta APUIO1
  pla
  sta APUIO0
: cmp APUIO0
  bne :-
  rts

; Returns with A ahead of the count, and not 0.
send_block:
  ldy #0
@next:
  lda (source),y
  sta APUIO1
  tya
  sta APUIO0
: cmp APUIO0
  bne :-
  iny
  cpy length
  bne @next
: adc #3
  beq :-
  rts

.rodata
spc_begin player, $0200
  ldx #0
@next:
  lda settings,x
  bmi @done
  sta DSPADDR
  lda settings + 1,x
  sta DSPDATA
  inx
  inx
  bra @next
@done:
  str CPUIO3, #$5d
  wai

settings:
  .byte FLG, $20, DIR, >Directory, MVOLL, $40, MVOLR, $40
  .byte VOLL, $40, VOLR, 0, PITCHL, $00, PITCHH, $08, SRCN, 0, ADSR1, 0, GAIN, $40
  .byte KON, $01
  .byte $ff
spc_end player

; Sixteen periods, so that the upload crosses a page.
sound:
  .word Sample, Sample
  .repeat 16, period
    .byte $c0
    .res 8, $44
    .byte $c0 + (period = 15) * 3  ; the last block loops
    .res 8, $cc
  .endrepeat
sound_size = * - sound

header "SOUND UPLOAD"
