; The heavy scene, with a GSU that never stops: it runs arithmetic in all four ALT modes from its cache, one
; clock an instruction at 21 MHz, and leaves the ROM and the RAM to the S-CPU.

CHIPSET = $15
EXPANSION_RAM_SIZE = 5

.include "tests/workloads/scene.inc"
; The sound program's mnemonics make way for the GSU's.
.pushcpu
.setcpu "none"
.delmacro adc
.delmacro and
.delmacro bcc
.delmacro bcs
.delmacro beq
.delmacro bmi
.delmacro bne
.delmacro bpl
.delmacro bra
.delmacro bvc
.delmacro bvs
.delmacro cmp
.delmacro dec
.delmacro inc
.delmacro jmp
.delmacro ldw
.delmacro lsr
.delmacro nop
.delmacro rol
.delmacro ror
.delmacro sbc
.delmacro stw
.popcpu
.include "demo/gsu.inc"

CacheWindow = $3100

.code
; The S-CPU fills whole lines of the cache, which count as loaded once their last byte is in.
start_chip:
  ldx #CachedSize - 1
: lda cached,x
  sta CacheWindow,x
  dex
  bpl :-
  put CLSR, 1
  put16 GSU_R15, 0
  rts

.rodata
cached:
gsu_begin
  iwt r1, #$1234
  iwt r2, #$0101
  iwt r8, #$7f00
again:
  with r1
  add r2
  from r1
  to r3
  mult r2
  with r2
  rol
  from r1
  to r4
  xor #5
  with r4
  adc r3
  from r4
  to r5
  umult #3
  with r5
  swap
  with r1
  sub #1
  from r5
  to r6
  sbc r1
  with r6
  lsr
  inc r7
  from r6
  to r9
  or r7
  with r9
  and #6
  with r8
  bic #9
  from r1
  to r10
  merge
  from r3
  to r11
  sex
  with r11
  asr
  from r4
  to r12
  hib
  dec r8
  bne again
  nop
  bra again
  nop
gsu_end
  .res (<-(* - cached)) & 15, 1
CachedSize = * - cached

.include "tests/workloads/heavy.inc"

header "SUPERFX FLAT"
