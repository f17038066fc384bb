; Uploads a sound program and a BRR sample through the boot program, as games do. The program plays the
; sample, a square wave of 32 samples a period, at half pitch on the left only.

.include "demo/console.inc"
.include "demo/spc700.inc"
.include "demo/upload.inc"

Directory = $1200
Sample    = Directory + 4

.code
reset:
  enter_native
  jsr upload_begin
  upload player, player_size, player_origin
  upload sound, sound_size, Directory
  upload_end player_origin
: bra :-

nmi:
irq:
  rti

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
