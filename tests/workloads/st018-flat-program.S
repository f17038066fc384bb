@ The ST018's program in the st018-flat workload: it stirs eight words without pause, in every kind of
@ data processing, with a word from the data ROM now and then and a call in each lap, and never looks at
@ the bridge. After each round of 256 laps it leaves the words in work RAM, where the saved states show them.
.syntax unified
.arm

  mov r12, #0xe0000000
  mov r11, #0xa0000000
  ldr r0, =0x9e3779b9
  mov r1, #1
  mov r2, #2
  mov r3, #3
  mov r4, #4
  mov r5, #5
  mov r6, #6
  mov r7, #7
round:
  mov r10, #256
lap:
  ldr r8, [r11], #4
  eor r0, r0, r8
  add r1, r1, r0, ror #7
  eor r2, r2, r1, lsl #3
  sub r3, r3, r2, lsr #5
  mov r9, r1, lsr #27
  add r4, r4, r3, ror r9
  adds r5, r5, r4
  adc r6, r6, r5, asr #2
  mul r7, r0, r6
  eor r0, r0, r7
  tst r4, #1
  rsbne r1, r1, #0
  orreq r2, r2, r3, lsl #1
  cmp r5, r6
  movhi r3, r5
  subls r3, r6, r5
  bl turn
  subs r10, r10, #1
  bne lap
  stmia r12, {r0-r7}
  b round

turn:
  eor r5, r5, r0, ror #11
  bic r6, r6, r2, lsl r9
  mov pc, lr

  .ltorg
  @ The chip's program ROM is 128 KiB.
  .org 0x20000
