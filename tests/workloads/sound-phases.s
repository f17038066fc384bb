; The sound processor writes and reads the S-DSP's registers in a loop that is one cycle longer each round,
; 64 rounds over, so that every access falls in every phase of a sample, at every moment of the frame. Eight
; voices play a sample with echo on, and what they play is made of what the program read at those phases:
; a voice's output and envelope, the voices that ended, and the echo buffer. The S-CPU copies 32 KiB at a
; time to work RAM by DMA, which lasts most of a frame and so often spans a frame's end, and then counts for
; about a frame and a half; the picture is of one colour.

.include "demo/console.inc"
.include "demo/spc700.inc"
.include "demo/upload.inc"

.code
reset:
  enter_native
  clear_registers
  stz CGADD
  put CGDATA, $1f
  put CGDATA, $30
  put INIDISP, $0f
  jsr upload_begin
  upload phases, phases_size, phases_origin
  upload_end phases_origin
@copy:
  put16 WMADDL, 0
  put WMADDH, 1
  dma 0, WMDATA, reset, $8000
  ldx #$4000
: dex
  bne :-
  bra @copy

nmi:
irq:
  rti

.rodata
spc_begin phases, $0200
  round = $00
  value = $01
  voice = $02
  Echo = $8000               ; ESA
  SampleBytes = 16 * 9

  ldx #0
set_up:
  lda settings,x
  sta DSPADDR
  lda settings + 1,x
  sta DSPDATA
  inx
  inx
  cpx #settings_end - settings
  bne set_up
  str round, #0
  str value, #0

; A delay of `round` mod 64 cycles beyond the least: one cycle more for an odd count, and two for each nop.
next_round:
  lda round
  and #63
  lsr
  bcc even
  ldy value
even:
  asl
  tax
  jmp (slide_entries, x)
slide:
  .repeat 31
    nop
  .endrepeat

  ; One voice a round: its output and envelope at this phase become its pitch and left volume.
  lda round
  xcn
  and #$70
  sta voice
  ora #OUTX
  sta DSPADDR
  lda DSPDATA
  sta value
  lda voice
  ora #PITCHH
  sta DSPADDR
  lda value
  and #$1f
  ora #$04
  sta DSPDATA
  lda voice
  ora #ENVX
  sta DSPADDR
  lda DSPDATA
  eor value
  sta value
  lda voice
  sta DSPADDR
  lda value
  and #$7f
  sta DSPDATA

  ; Keys off and on, the voices that ended, and the noise clock with the echo writes on or off.
  str DSPADDR, #KOFF
  lda value
  and round
  sta DSPDATA
  str DSPADDR, #KON
  lda round
  eor value
  sta DSPDATA
  str DSPADDR, #KOFF
  str DSPDATA, #0
  str DSPADDR, #ENDX
  lda DSPDATA
  eor value
  sta value
  sta DSPDATA
  str DSPADDR, #FLG
  lda round
  and #$3f
  sta DSPDATA

  ; The echo: its feedback, and now and then its length.
  str DSPADDR, #EFB
  lda value
  and #$7f
  sta DSPDATA
  lda round
  and #$1f
  bne same_length
  str DSPADDR, #EDL
  lda value
  and #3
  inc
  sta DSPDATA
same_length:

  ; A byte that the echo wrote goes into the sample that the voices play.
  lda round
  tax
  lda Echo + $100, x
  eor value
  pha
  lda round
  and #$7f
  tay
  pla
  sta sample + 1, y
  inc round
  jmp next_round

slide_entries:
  .repeat 32, length
    .word slide + 31 - length
  .endrepeat

settings:
  .repeat 8, n
    .byte n * $10 + VOLL, 30, n * $10 + VOLR, 40 - n * 4, n * $10 + PITCHL, n * 29, n * $10 + PITCHH, 8
    .byte n * $10 + SRCN, 0, n * $10 + ADSR1, $cf, n * $10 + ADSR2, $f0, n * $10 + FIR, 28 - n * 4
  .endrepeat
  .byte DIR, >directory, ESA, >Echo, EDL, 4, EFB, $40, EON, $f0, NON, $01, PMON, $06, KOFF, 0
  .byte MVOLL, $60, MVOLR, $60, EVOLL, $28, EVOLR, $28, FLG, 0, KON, $ff
settings_end:

  .res <-*
directory:
  .word sample, sample

; Noise through each of the four filters.
seed .set 7
sample:
  .repeat 16, block
    .byte $80 + (block & 3) * 4 + (block = 15) * 3
    .repeat 8
      seed .set (seed * 1021 + 24631) .mod 1048573
      .byte <(seed >> 7)
    .endrepeat
  .endrepeat
  .assert * - sample = SampleBytes, error
spc_end phases

header "SOUND PHASES"
