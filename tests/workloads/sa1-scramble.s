; Both processors read and write the SA-1's registers and memories at random. The SA-1 also sleeps, and jumps
; into noise, from which an interrupt or a reset brings it back.

MAP_MODE = $23
CHIPSET  = $34
ROM_SIZE = 11
RAM_SIZE = 5

.include "tests/workloads/coprocessor-scramble.inc"
.include "tests/sfc/coprocessor/sa1.inc"

.macro common_actions
  writes SIE, SIC, 1
  writes SCNT, SCNT, 2
  writes CIE, CIC, 3
  action CIC, $0f, $f0, 4
  writes SNV, SIV + 1, 1
  writes TMC, TMC, 6
  writes CTR, CTR, 1
  writes HCNT, HCNT, 3
  action HCNT + 1, $01, 0, 2
  action VCNT, $07, 0, 2
  writes VCNT, VCNT, 1
  action VCNT + 1, $01, 0, 1
  action VCNT + 1, 0, 0, 2
  writes CXB, CIWP, 1
  writes BMAP, BMAP, 2
  writes DCNT, DDA, 2
  action DCNT, $37, $80, 2
  action SDA + 2, $01, $40, 1
  call call_dma, 4
  writes BBF, BRF + 15, 1
  writes MCNT, MB + 1, 1
  writes VBD, VDA + 2, 1
  reads SFR, VDP + 1, 2
  writes $3400, $3403, 1
  reads $3400, $3403, 2
  writes $6000, $6003, 2
  reads $6000, $6003, 2
  call call_read, 8
  call call_bwram, 8
.endmacro

.rodata
routines:
call_read:   .addr read_anywhere
call_bwram:  .addr modify_bwram
call_bitmap: .addr modify_bitmap
call_vector: .addr read_vector
call_wake:   .addr wake
call_dma:    .addr start_dma
call_sleep:  .addr sleep
call_noise:  .addr run_noise

cpu_actions:
  common_actions
  action CCNT, $ff, 0, 2
  action CCNT, $8f, 0, 6
  call call_vector, 4
  call call_wake, 4
  reads HCR, HCR, 256 - (* - cpu_actions) / 4

sa1_actions:
  common_actions
  call call_bitmap, 8
  call call_sleep, 3
  call call_noise, 3
  reads HCR, HCR, 256 - (* - sa1_actions) / 4

.code
reset:
  enter_native
  choose_run
  use_actions cpu_actions
  jsr wake
  jmp next

wake:
  put16 CRV, sa1_start
  stx CNV
  stx CIV
  put CIE, $10
  put CCNT, $10
  rts

; A finished transfer leaves the longest count behind.
start_dma:
  and #$3f
  sta DTC
  stz DTC + 1
  jsr random
  ora #$02                    ; clear of the direct page
  sta DDA + 1
  and #$c1
  sta DTC
  stz DTC + 1
  sta DDA + 2
  rts

read_vector:
  rep #$20
  and #$07
  tax
  sep #$20
  lda $ffe8,x
  jmp stir

modify_bwram:
  and #$0f
  ora #$40
  jmp modify

modify_bitmap:
  and #$0f
  ora #$60
  jmp modify

; Every way into the SA-1's program leads here, and none returns.
sa1_start:
nmi:
irq:
  enter_native
  ldx #$07ff
  txs
  pea 0
  pld
  phk
  plb
  put CIC, $f0
  lda HCR
  jsr stir
  and #$0f
  sta pace
  use_actions sa1_actions
  cli
  jmp next

sleep:
  wai
  rts

run_noise:
  ora #$c2
  jsr aim
  jml [pointer]

header "SA-1 SCRAMBLE"
