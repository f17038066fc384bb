; Reads and writes the console's registers at random, at random places of the beam, while the S-SMP does the
; same to its own and the S-DSP's. Whatever either reads is stirred into its generator, so a single clock of
; difference anywhere sends the rest of the run another way.
;
; Whoever loads the image chooses the run by the first three bytes of its last bank.

.include "demo/console.inc"
.include "demo/spc700.inc"
.include "demo/upload.inc"
.include "tests/workloads/scramble.inc"

Noise     = $7f0000           ; DMA and HDMA stay within this bank
NoiseSize = $2000

.segment "BANK3"
first_seed: .word 1
pace:       .byte $0f         ; a mask for the length of the pauses

.zeropage
seed:     .res 2
register: .res 2
value:    .res 1

Sleep   = $ffff
Actions = 256

.rodata
actions:
  action INIDISP, $0f, $04, 8
  action INIDISP, $8f, 0, 1
  writes OBSEL, TSW, 2
  action BGMODE, $ff, 0, 2
  action MOSAIC, $0f, 0, 4
  action TM, $1f, $11, 2
  action TMW, 0, 0, 2
  action CGWSEL, $33, 0, 3
  action SETINI, $42, 0, 3
  writes CGWSEL, SETINI, 1
  reads MPYL, STAT78, 1
  writes APUIO0, APUIO1, 1
  reads APUIO0, APUIO1, 2
  reads JOYSER0, JOYSER0, 1
  action NMITIMEN, $b1, 0, 4
  writes WRIO, HTIMEL, 1
  action HTIMEH, $01, 0, 1
  writes VTIMEL, VTIMEL, 3
  action VTIMEL, $01, 0, 1
  action VTIMEH, $01, 0, 1
  action VTIMEH, 0, 0, 2
  action MDMAEN, $03, 0, 2
  action HDMAEN, $0e, 0, 1
  action HDMAEN, 0, 0, 2
  writes MEMSEL, MEMSEL, 1
  reads RDNMI, JOY1L, 1
  .repeat 4, channel
    action DMAP + channel * $10, $df, 0, 1
    action BBAD + channel * $10, $3f, 0, 1
    writes A1TL + channel * $10, A1TL + channel * $10, 1
    action A1TH + channel * $10, $0f, 0, 1
    action DASH + channel * $10, $01, $01, 1
  .endrepeat
  action Sleep, 0, 0, 1
  reads HVBJOY, HVBJOY, Actions - (* - actions) / 4

.code
reset:
  enter_native
  jml :+ | $800000            ; where MEMSEL matters
: clear_registers
  lda f:first_seed
  sta seed
  lda f:first_seed + 1
  ora #$80
  sta seed + 1
  jsr upload_begin
  upload sound, sound_size, sound_origin
  upload_end sound_origin
  jsr random
  sta APUIO1

  ldx #0
: jsr random
  sta value
  txa                         ; every other run of 32 bytes is thinned out, for transparent pixels
  and #$20
  beq :+
  jsr random
  trb value
: lda value
  sta f:Noise,x
  inx
  cpx #NoiseSize
  bne :--

  put VMAIN, $80
  .repeat 8, part
    dma 1, VMDATAL, Noise + part, NoiseSize
  .endrepeat
  dma 0, CGDATA, Noise, 512
  dma 0, OAMDATA, Noise + $400, 544
  .repeat 4, channel
    put A1B + channel * $10, ^Noise
    sta DASB + channel * $10
    put16 DASL + channel * $10, $100
  .endrepeat
  put INIDISP, $0f
  cli

next:
  jsr random
  and f:pace
: dec
  bpl :-
  jsr random
  rep #$20
  and #Actions - 1
  asl
  asl
  tax
  lda actions,x
  and #$7fff
  sta register
  sep #$20
  lda actions + 1,x
  bmi @read
  jsr random
  and actions + 2,x
  ora actions + 3,x
  ldy register
  cpy #MDMAEN
  bne :+
  stz DASH                    ; a count of 0 would take up two frames
  stz DASH + $10
  inc DASH
  inc DASH + $10
: sta (register)
  bra next
@read:
  inc
  beq @sleep
  lda (register)
  jsr stir
  bra next
@sleep:
  put16 HTIMEL, 200
  put NMITIMEN, $90
  wai
  bra next

nmi:
irq:
  php
  rep #$20
  pha
  sep #$20
  lda SLHV
  lda OPHCT
  eor TIMEUP
  jsr stir
  rep #$20
  pla
  plp
  rti

generator

.rodata
spc_begin sound, $0200
  low       = $00
  high      = $01
  Directory = $0f00
  Samples   = $1000

  str low, CPUIO1
  ldx #0
@fill:
  jsr @random
  and #$03
  ora #>Samples
  sta Directory,x
  .repeat 4, page
    jsr @random
    sta Samples + page * $100,x
  .endrepeat
  inx
  bne @fill
  str DSPADDR, #DIR
  str DSPDATA, #>Directory

@next:
  jsr @random
  tay
  bmi @smp
  sty DSPADDR
  cpy #DIR
  beq @key_on
  jsr @random
  cpy #ESA                    ; the echo buffer stays clear of this program
  bne :+
  and #$3f
  ora #$40
: cpy #FLG
  bne :+
  and #$3f
: sta DSPDATA
  cpy #$10
  bcs @next
  str DSPADDR, #KOFF
  str DSPDATA, #0
@key_on:
  str DSPADDR, #KON
  sta DSPDATA
  bra @next

@smp:
  and #$0f
  ora #TEST
  tax
  cpy #$c0
  bcc @read
  jsr @random
  cpx #DSPDATA
  beq @pause
  cpx #TEST
  bne :+
  and #$59                    ; the RAM stays connected
  ora #$02
: sta (x)
  bra @next
@read:
  lda (x)
  eor low
  sta low
  sta CPUIO0
@pause:
  and #$3f
  tay
: dbnz y, :-
  jmp @next

@random:                      ; times 109, plus 59
  phy
  lda high
  ldy #109
  mul
  sta high
  lda low
  ldy #109
  mul
  clc
  adc #59
  sta low
  tya
  adc high
  sta high
  ply
  rts
spc_end sound

header "SCRAMBLE"
