@ ST018 firmware that serves requests: a command byte, an address and a value come in and a result goes out.
@ Words cross the bridge low byte first.
.syntax unified
.arm

  mov r12, #0x40000000
serve:
  bl receiveByte
  mov r4, r0
  bl receiveWord
  mov r5, r1
  bl receiveWord
  add pc, pc, r4, lsl #3
  nop

@ Each command has two instructions, with the address in r5 and the value and result in r1.
  ldr r1, [r5]
  b reply
  ldrh r1, [r5]
  b reply
  ldrb r1, [r5]
  b reply
  str r1, [r5]
  b reply
  strh r1, [r5]
  b reply
  strb r1, [r5]
  b reply
  adr r0, reply + 1
  bx r0

@ The last command sums r1 words from the address, keeping the total in work RAM.
  mov r6, #0xe0000000
  mov r0, #0
  str r0, [r6]
1:
  ldr r0, [r6]
  ldr r2, [r5], #4
  add r0, r0, r2
  str r0, [r6]
  subs r1, r1, #1
  bne 1b
  mov r1, r0

reply:
  mov r2, #4
1:
  ldr r0, [r12, #0x20]
  tst r0, #1
  bne 1b
  str r1, [r12]
  mov r1, r1, lsr #8
  subs r2, r2, #1
  bne 1b
  b serve

receiveByte:
  ldr r0, [r12, #0x20]
  tst r0, #8
  beq receiveByte
  ldr r0, [r12, #0x10]
  mov pc, lr

receiveWord:
  mov r3, lr
  mov r2, #4
1:
  bl receiveByte
  mov r1, r1, lsr #8
  orr r1, r1, r0, lsl #24
  subs r2, r2, #1
  bne 1b
  mov pc, r3
