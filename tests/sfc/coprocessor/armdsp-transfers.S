@ Runs once from the reset, leaving in work RAM what the ARM7TDMI makes of the late reads of r15 and of
@ the register lists of its block transfers. The assembler refuses some of these forms, so they stand as
@ words beside the instruction that they encode.
.syntax unified
.arm

  mov r0, #0xe0000000
  mov r1, #0
  add r2, pc, pc                @ at 08
  str r2, [r0]
  .word 0xe08f211f              @ at 10: add r2, pc, pc, lsl r1
  str r2, [r0, #4]
  str pc, [r0, #8]              @ at 18
  add r3, r0, #0x100
  .word 0xe8a30000              @ at 20: stmia r3!, {}
  str r3, [r0, #12]
  .word 0xe923000a              @ stmdb r3!, {r1, r3}
  b .
