; A mode 7 plane that zooms and travels under objects, while 8 KiB after 8 KiB of its pixels go to video
; memory all frame long.

.include "tests/workloads/scene.inc"

StreamSize = $2000

.macro aim
  lda frame
  and #$3f
  sta VMADDH
  stz VMADDL
.endmacro

.include "tests/workloads/stream.inc"

.code
setup:
  put BGMODE, 7
  put TM, %10001
  put DMAP + $70, 0
  put BBAD + $70, <VMDATAH
  rts

.macro scale register
  lda frame
  sta register
  put register, 1
.endmacro

animate:
  scale M7A
  stz M7B
  stz M7B
  stz M7C
  stz M7C
  scale M7D
  lda frame
  scroll BG1HOFS
  scroll BG1VOFS
  ora #$80
  scroll M7X
  scroll M7Y
  rts

header "MODE 7 STREAM"
