@ Waits a while, then branches to `last` near the end of the ROM's mirror and runs on past its end, where
@ nothing drives the bus and each fetch gives the word fetched before it: the last instruction of the ROM,
@ again and again.
.syntax unified
.arm

  mov r0, #0x10000
1:
  subs r0, r0, #1
  bne 1b
  ldr pc, last
last:
  .word 0x1ffffff8

  .org 0x1fff0
  mov r1, #0
  mov r1, #0
  mov r1, #0
  add r1, r1, #1
