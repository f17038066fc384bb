; The S-CPU, from work RAM, reads and writes the SuperFX's registers and memories at random, and keeps starting
; the GSU on noise: in ROM, in RAM, or as a loop in its cache.

CHIPSET = $15
ROM_SIZE = 11
EXPANSION_RAM_SIZE = 6

.include "tests/workloads/coprocessor-scramble.inc"
.include "demo/gsu.inc"

Resident = $7e8000            ; a copy of bank 0
Cache    = $3100

.rodata
routines:
call_read: .addr read_anywhere
call_ram:  .addr modify_ram
call_loop: .addr start_loop

actions:
  writes GSU_R0, GSU_R15 + 1, 2
  reads GSU_R0, GSU_R15 + 1, 2
  writes GSU_R15 + 1, GSU_R15 + 1, 12
  writes GSU_SFR, GSU_SFR + 1, 1
  writes BRAMR, SCMR, 2
  action PBR, $7b, $04, 6
  action SCMR, $ff, SCMR_RON | SCMR_RAN, 16
  reads GSU_SFR, CBR + 1, 1
  writes Cache + 14, Cache + 17, 1
  reads Cache + 14, Cache + 17, 1
  call call_read, 8
  call call_ram, 16
  call call_loop, 4
  reads GSU_SFR, GSU_SFR, 256 - (* - actions) / 4

.code
reset:
  enter_native
  choose_run
  ldx #$1000
: lda $8000,x
  sta f:Resident,x
  dex
  bpl :-
  use_actions Resident - $8000 + actions
  jml Resident - $8000 + next

modify_ram:
  and #$01
  ora #$70
  jmp modify

; One line of the cache: random opcodes, a PLOT, and a branch back.
start_loop:
  stz GSU_SFR
  ldx #0
: jsr random
  sta Cache,x
  inx
  cpx #12
  bne :-
  put16 Cache + 12, $054c
  put16 Cache + 14, $01f1
  put16 GSU_R15, 0
  rts

nmi:
irq:
header "SUPERFX SCRAMBLE"
