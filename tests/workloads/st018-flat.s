; The S-CPU starts the ST018 and leaves it alone, waiting for each frame: the ARM runs its own program
; from st018-flat-program.S without pause.
MAP_MODE = $30
CHIPSET = $f5
RAM_SIZE = 3
.include "demo/console.inc"

ARM_STATUS = $3804

.code
reset:
  enter_native
  put ARM_STATUS, 1
  stz ARM_STATUS
  put NMITIMEN, $80
: wai
  bra :-

nmi:
irq:
  rti

header "ST018 FLAT"
