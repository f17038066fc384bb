@ Calls the C workload, in whichever state it was compiled for, with the seed in r0 and the results at r1.
@ Leaves through the SWI vector.
.syntax unified
.arm
  mov sp, #0x10000
  ldr r2, =workload
  mov lr, pc
  bx r2
  svc #0

@ Thumb has no long multiply, so the compiler calls this.
.global __aeabi_lmul
.type __aeabi_lmul, %function
.thumb
__aeabi_lmul:
  bx pc
  mov r8, r8
.arm
  mul r3, r0, r3
  mla r3, r1, r2, r3
  mov r12, r0
  umull r0, r1, r12, r2
  add r1, r1, r3
  bx lr
