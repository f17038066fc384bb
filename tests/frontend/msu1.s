; Plays the MSU1's first track over and over at full volume, and shows a byte of the MSU1's data a frame as the
; backdrop's colour, from the first byte on.
.include "demo/console.inc"
.include "demo/spc700.inc"
.include "demo/upload.inc"
header "MSU1 PLAYER"

MSU_SEEK    = $2000
MSU_READ    = $2001
MSU_TRACK   = $2004
MSU_VOLUME  = $2006
MSU_CONTROL = $2007

.code
reset:
  enter_native
  clear_registers
  ; The console's sound starts muted, and the cartridge's with it.
  jsr upload_begin
  upload unmute, unmute_size, unmute_origin
  upload_end unmute_origin

  ldx #0
  stx MSU_SEEK
  stx MSU_SEEK + 2
  put MSU_TRACK, 1
  stz MSU_TRACK + 1
  put MSU_VOLUME, $ff
  put MSU_CONTROL, 3          ; play, and repeat
  put INIDISP, $0f
  put NMITIMEN, $80
: wai
  bra :-

nmi:
  lda RDNMI
  stz CGADD
  lda MSU_READ
  sta CGDATA
  stz CGDATA
irq:
  rti

.rodata
spc_begin unmute, $0200
  str DSPADDR, #FLG
  str DSPDATA, #$20           ; echo writes stay off
@idle:
  bra @idle
spc_end unmute
