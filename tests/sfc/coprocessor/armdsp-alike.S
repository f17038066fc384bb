@ Copies a loop of arithmetic, loads, stores and calls to work RAM, then runs the loop from the address in
@ `entry`: the copy in the ROM, or the one in RAM if the test has put that address there.
.syntax unified
.arm

  adr r0, loop
  ldr r1, copy
  adr r2, end
1:
  ldr r3, [r0], #4
  str r3, [r1], #4
  cmp r0, r2
  bne 1b
  mov r0, #3
  ldr r1, =0x9e3779b9
  mov r4, #0xa0000000
  mov r5, #0xe0000000
  ldr pc, entry
entry:
  .word loop
copy:
  .word 0xe0001000

loop:
  msr cpsr_c, #0xf3             @ Thumb state, which the chip leaves at once, but r15 moves by 2
  add r1, r1, r0, ror #3
  eors r2, r2, r1, lsl r0
  ldr r6, [r4], #4
  adc r3, r3, r6, asr #1
  mul r7, r1, r3
  tst r7, #0x100
  subne r0, r0, #1
  addeq r0, r0, #2
  and r0, r0, #15
  bl mix
  str r2, [r5, #0x100]
  stmia r5, {r0-r3}
  b loop
mix:
  rsbs r8, r2, r3, lsr #7
  movcc r2, r8
  mov r11, #0                   @ data processing alone, through which r15 moves on word by word
  add r9, pc, pc, lsl r11       @ read late: twice this address + 12
  sub r9, r9, pc, lsl #1        @ twice this address + 8, which leaves 0
  cmp r0, #8
  eorhi r9, r9, r1
  mov pc, lr
end:
  .ltorg
