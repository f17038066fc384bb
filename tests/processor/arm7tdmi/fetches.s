@ A store, a change of state and an internal cycle, for watching the fetches around them.
.syntax unified
.arm
  mov r1, #0x100
  str r0, [r1]
  adr r0, 1f + 1
  bx r0
.thumb
1:
  movs r0, #0
  muls r0, r0
  movs r0, #0
