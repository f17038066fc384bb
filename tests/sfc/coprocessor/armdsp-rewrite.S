@ Copies to work RAM a loop that rewrites one of its own instructions, and runs it twice. The first time,
@ the word that it rewrites has already been fetched, so the old instruction still runs.
.syntax unified
.arm

  adr r0, code
  mov r1, #0xe0000000
  adr r2, end
1:
  ldr r3, [r0], #4
  str r3, [r1], #4
  cmp r0, r2
  bne 1b
  ldr r2, newer
  mov r3, #0xe0000000
  add r4, r3, #0x100
  mov r5, #2
  mov pc, #0xe0000000
newer:
  mov r0, #2

code:
  str r2, [r3, #8]
  mov r0, r0
  mov r0, #1
  str r0, [r4], #4
  subs r5, r5, #1
  bne code
  b .
end:
