@ case code, given, changed, cycles
@
@ Each case starts at 0x1000 in System mode with every register and flag clear, apart from what is given.
@ Nothing may change but what is listed. Numbers are hexadecimal; "pc" is where the next instruction runs,
@ "steps" how many to run, "flags" those that are set, and "[x]" a word of memory. The words from 0x2000 hold
@ 84838281, 88878685 and so on.
@ The cycles leave out instruction fetches: i is internal, and an access shows as its mode (Nonsequential,
@ Sequential, byte, half, word, Load, sTore, signed as -), its address and, for a write, its data.
.include "tests/processor/arm7tdmi/case.inc"

armCases

@ Data processing
case "ands r0, r1, r2", "r1=f000000f r2=8000000c flags=CV", "r0=8000000c flags=NCV"
case "eors r0, r1, r1", "r0=1 r1=5", "r0=0 flags=Z"
case "orr r0, r1, #0xf0", "r1=1f flags=NZ", "r0=ff"
case "bics r0, r1, #0xf0000000", "r1=ffffffff", "r0=0fffffff flags=C"
case "mvns r0, #0", "flags=C", "r0=ffffffff flags=NC"
case "tst r1, r2", "r1=1 r2=2", "flags=Z"
case "teq r1, r2", "r1=80000001 r2=1", "flags=N"
case "adds r0, r1, #1", "r1=7fffffff", "r0=80000000 flags=NV"
case "adds r0, r1, #1", "r0=9 r1=ffffffff", "r0=0 flags=ZC"
case "add r0, r1, #1", "r0=9 r1=ffffffff", "r0=0"
case "adcs r0, r1, r2", "r1=ffffffff r2=ffffffff flags=C", "r0=ffffffff flags=NC"
case "adc r0, r1, r2, lsr #1", "r1=1 r2=3", "r0=2"
case "subs r0, r1, #1", "", "r0=ffffffff flags=N"
case "subs r0, r1, #1", "r1=80000000", "r0=7fffffff flags=CV"
case "rsbs r0, r1, #5", "r1=2", "r0=3 flags=C"
case "sbcs r0, r1, r1", "r1=7", "r0=ffffffff flags=N"
case "rscs r0, r1, #5", "r1=2", "r0=2 flags=C"
case "cmp r1, r2", "r1=7 r2=7", "flags=ZC"
case "cmn r1, r1", "r1=80000000", "flags=ZCV"
case "addeq r0, r0, #1", "", ""

@ The shifter
case "movs r0, r1", "r1=2 flags=C", "r0=2"
case "movs r0, r1, lsl #1", "r1=80000001", "r0=2 flags=C"
case "movs r0, r1, lsr #32", "r1=80000000", "flags=ZC"
case "movs r0, r1, asr #32", "r1=80000000", "r0=ffffffff flags=NC"
case "movs r0, r1, ror #4", "r1=18", "r0=80000001 flags=NC"
case "movs r0, r1, rrx", "r1=2 flags=C", "r0=80000001 flags=N"
case "movs r0, r1, rrx", "r1=1", "flags=ZC"
case "movs r0, r1, lsl r2", "r1=1 r2=20", "flags=ZC"
case "movs r0, r1, lsl r2", "r1=ffffffff r2=21 flags=C", "flags=Z"
case "movs r0, r1, lsr r2", "r1=ffffffff r2=21 flags=C", "flags=Z"
case "movs r0, r1, lsr r2", "r1=4 r2=100 flags=C", "r0=4"
case "movs r0, r1, asr r2", "r1=80000000 r2=c8", "r0=ffffffff flags=NC"
case "movs r0, r1, ror r2", "r1=80000000 r2=40", "r0=80000000 flags=NC"
case "add r0, pc, pc", "", "r0=2010"
@ The amount of a shift by a register takes a cycle, and every operand is read after it.
case ".word 0xe08f011f", "", "r0=2018"  @ add r0, pc, pc, lsl r1
case ".word 0xe1a0021f", "r2=1", "r0=2018"  @ mov r0, pc, lsl r2

@ Multiplies
case "muls r0, r1, r2", "r1=ffffffff r2=ff flags=CV", "r0=ffffff01 flags=NCV", "i"
case "mul r0, r1, r2", "r2=ffffff00", "", "i"
case "mul r0, r1, r2", "r2=100", "", "i i"
case "mul r0, r1, r2", "r2=ff800000", "", "i i i"
case "mla r0, r1, r2, r3", "r1=2 r2=12345678 r3=1", "r0=2468acf1", "i i i i i"
case "umulls r0, r1, r2, r3", "r2=ffffffff r3=ffffffff", "r0=1 r1=fffffffe flags=N", "i i i i i"
case "smulls r0, r1, r2, r3", "r2=ffffffff r3=ffffffff", "r0=1", "i i"
case "umlals r0, r1, r2, r3", "r0=ffffffff r2=1 r3=1", "r0=0 r1=1", "i i i"
case "smlals r0, r1, r2, r3", "r0=100 r2=ffffffff r3=100 flags=C", "r0=0 flags=ZC", "i i i i"
case ".word 0xe0800392", "r2=80000001 r3=4", "r0=4", "i i"  @ umull r0, r0, r2, r3

@ Status registers and banks
case "mrs r0, cpsr", "cpsr=a00000d3", "r0=a00000d3"
case "mrs r0, spsr", "cpsr=17 spsr_abt=40000030", "r0=40000030"
case "mrs r0, spsr", "r0=5 cpsr=10", ""
case "msr cpsr_fc, r0", "r0=ffffffd3 cpsr=10", "flags=NZCV"
case "msr cpsr_c, r0", "r0=ffffffd2", "cpsr=d2"
case "msr cpsr_sx, r0", "r0=ffffffff", ""
case "msr spsr_f, #0x90000000", "cpsr=1b", "spsr_und=90000000"
case "msr spsr_fc, r0", "r0=ffffffff cpsr=11", "spsr_fiq=f00000ff"
case "msr spsr_fc, r0", "r0=ffffffff", ""
case "msr cpsr_c, #0x3f", "", "cpsr=3f r15=100a"
case "mov r7, #1; mov r8, #2; mov lr, #3", "steps=3 cpsr=11", "r7=1 r8_fiq=2 r14_fiq=3"
case "mov r12, #1; mov sp, #2", "steps=2 cpsr=12", "r12=1 r13_irq=2"
case "mov sp, lr", "cpsr=17 r14_abt=4", "r13_abt=4"

@ A change of mode puts the old mode's copies away and brings in the new mode's, however it comes about.
case "msr cpsr_c, #0xd1; mov r0, r8; mov r8, #1", "steps=3 cpsr=d3 r8=7 r8_fiq=9", "r0=9 r8_fiq=1 cpsr=d1"
case "msr cpsr_c, #0xdf; mov r0, r8; mov r1, sp", "steps=3 cpsr=d1 r8=7 r8_fiq=9 r13=6", "r0=7 r1=6 cpsr=df"
case ".word 0xe130f000; mov r0, r8; mov r1, sp", "steps=3 cpsr=92 spsr_irq=d1 r8=7 r8_fiq=9 r13_fiq=4 r13_irq=5", "r0=9 r1=4 cpsr=d1"  @ teq r0, r0 with d = 15
case "svc #1", "cpsr=d1 r13_fiq=4 r14_fiq=5 r13=6", "pc=8 cpsr=d3 spsr_svc=d1 r14_svc=1004"

@ A mode number that names no mode has the main registers and no SPSR.
case "mov sp, #1; mrs r0, spsr; msr spsr_fc, sp", "steps=3 r0=5 cpsr=14", "r13=1"
case "movs pc, lr", "r14=3000 cpsr=0", "pc=3000"
case "ldmia r0, {pc}^", "r0=3000 [3000]=4000 cpsr=1e", "pc=4000", "Nw:3000 i"

@ Branches and exceptions
case "b .-8", "", "pc=ff8"
case "bl .+0x100", "cpsr=13", "pc=1100 r14_svc=1004"
case "bx r1", "r1=3003", "pc=3002 cpsr=3f"
case "mov pc, r1", "r1=3003", "pc=3000"
case "svc #1", "cpsr=80000010", "pc=8 cpsr=80000093 spsr_svc=80000010 r14_svc=1004"
case "mcr p15, 0, r0, c0, c0", "", "pc=4 cpsr=9b spsr_und=1f r14_und=1004"
case "mov r0, #1", "irq=1", "pc=18 cpsr=92 spsr_irq=1f r14_irq=1004"
case "mov r0, #1", "irq=1 cpsr=9f", "r0=1"
case "subs pc, lr, #4", "cpsr=92 r14_irq=3006 spsr_irq=40000030", "pc=3002 cpsr=40000030"
case ".word 0xe130f000", "cpsr=92 spsr_irq=80000013", "cpsr=80000013"  @ teq r0, r0 with d = 15

@ Single transfers
case "ldr r0, [r1, #1]", "r1=2000", "r0=81848382", "NwL:2001 i"
case "ldr r0, [r1, -r2, lsl #2]!", "r1=2008 r2=1", "r0=88878685 r1=2004", "NwL:2004 i"
case "ldr r0, [r1, r2, rrx]", "r1=80002000 flags=C", "r0=84838281", "NwL:2000 i"
case "ldrb r0, [r1], #-0x101", "r1=2003", "r0=84 r1=1f02", "NbL:2003 i"
case ".word 0xe4900004", "r0=2000", "r0=84838281", "NwL:2000 i"  @ ldr r0, [r0], #4
case "ldr pc, [r1]", "r1=3000 [3000]=4003", "pc=4000", "NwL:3000 i"
case "ldrh r0, [r1, #0x12]", "r1=1ff0", "r0=8483", "NhL:2002 i"
case "ldrh r0, [r1], r2", "r1=2001 r2=2", "r0=81000082 r1=2003", "NhL:2001 i"
case "ldrsh r0, [r1, #-2]!", "r1=2004", "r0=ffff8483 r1=2002", "NhL-:2002 i"
case "ldrsh r0, [r1, r2]", "r1=2000 r2=1", "r0=ffffff82", "NhL-:2001 i"
case "ldrsb r0, [r1, #3]", "r1=2000", "r0=ffffff84", "NbL-:2003 i"
case "ldrsb r0, [r1, -r2]", "r1=2002 r2=1", "r0=ffffff82", "NbL-:2001 i"
@ A store's data leaves in its second cycle, when r15 has moved on.
case "str pc, [r1]", "r1=2000", "", "NwT:2000=100c"
case ".word 0xe5c1f000", "r1=2000", "", "NbT:2000=c0c0c0c"  @ strb pc, [r1]
case ".word 0xe5a00004", "r0=2000", "r0=2004", "NwT:2004=2000"  @ str r0, [r0, #4]!
case "strb r0, [r1, r2]", "r0=12345678 r1=2000 r2=1", "", "NbT:2001=78787878"
case "strh r0, [r1], #2", "r0=12345678 r1=2000", "r1=2002", "NhT:2000=56785678"
case "swp r0, r0, [r1]", "r0=7 r1=2002", "r0=82818483", "NwL:2002 i NwT:2002=7"
case "swpb r0, r2, [r1]", "r1=2001 r2=1ff", "r0=82", "NbL:2001 i NbT:2001=ffffffff"

@ Block transfers
case "ldmib r0!, {r1, r2}", "r0=1ffd", "r0=2005 r1=84838281 r2=88878685", "Nw:2001 Sw:2005 i"
case "ldmda r0, {r1, r2}", "r0=2004", "r1=84838281 r2=88878685", "Nw:2000 Sw:2004 i"
case ".word 0xe8b00003", "r0=2000", "r0=84838281 r1=88878685", "Nw:2000 Sw:2004 i"  @ ldmia r0!, {r0, r1}
@ A store writes its base back as its first word leaves, so only a base that comes first goes out unchanged.
case ".word 0xe9218003", "r0=5 r1=200c", "r1=2000", "Nw:2000=5 Sw:2004=2000 Sw:2008=100c"  @ stmdb r1!, {r0, r1, pc}
case ".word 0xe8a00003", "r0=2000 r1=7", "r0=2008", "Nw:2000=2000 Sw:2004=7"  @ stmia r0!, {r0, r1}
case "stmia r1, {r0, r1}", "r0=5 r1=2000", "", "Nw:2000=5 Sw:2004=2000"
case "stmia r0, {r8, sp}^", "cpsr=11 r0=2000 r8=1 r13=2 r8_fiq=3", "", "Nw:2000=1 Sw:2004=2"
case "ldmia sp, {lr}^", "cpsr=13 r13_svc=2000", "r14=84838281", "Nw:2000 i"
case "ldmia sp!, {lr, pc}^", "cpsr=12 spsr_irq=30 r13_irq=2000", "cpsr=30 r13_irq=2008 r14_irq=84838281 pc=88878684", "Nw:2000 Sw:2004 i"
@ An empty list moves r15 alone, and the base as far as for sixteen registers.
case ".word 0xe8b00000", "r0=2000 [2000]=3000", "r0=2040 pc=3000", "Nw:2000 i"  @ ldmia r0!, {}
case ".word 0xe9100000", "r0=2000 [1fc0]=3000", "pc=3000", "Nw:1fc0 i"  @ ldmdb r0, {}
case ".word 0xe9200000", "r0=2000", "r0=1fc0", "Nw:1fc0=100c"  @ stmdb r0!, {}
case ".word 0xe8000000", "r0=2000", "", "Nw:1fc4=100c"  @ stmda r0, {}
case ".word 0xe9a00000", "r0=2000", "r0=2040", "Nw:2004=100c"  @ stmib r0!, {}

thumbCases

case "lsls r0, r1, #0", "r1=80000000 flags=CV", "r0=80000000 flags=NCV"
case "lsrs r0, r1, #32", "r1=80000000", "flags=ZC"
case "asrs r0, r1, #2", "r1=80000002", "r0=e0000000 flags=NC"
case "adds r0, r1, r2", "r1=7fffffff r2=1", "r0=80000000 flags=NV"
case "subs r0, r1, r2", "r1=3 r2=1", "r0=2 flags=C"
case "adds r0, r1, #7", "r1=1 flags=C", "r0=8 flags="
case "subs r0, r1, #7", "r1=1", "r0=fffffffa flags=N"
case "movs r7, #0", "r7=1 flags=NC", "r7=0 flags=ZC"
case "cmp r6, #200", "r6=c8", "flags=ZC"
case "adds r5, #255", "r5=1", "r5=100"
case "subs r4, #255", "r4=100", "r4=1 flags=C"
case "ands r0, r1", "r0=6 r1=3 flags=C", "r0=2"
case "eors r0, r1", "r0=6 r1=3 flags=C", "r0=5"
case "lsls r0, r1", "r0=80000001 r1=101", "r0=2 flags=C"
case "lsrs r0, r1", "r0=80000001 r1=1", "r0=40000000 flags=C"
case "asrs r0, r1", "r0=80000000 r1=ff", "r0=ffffffff flags=NC"
case "rors r0, r1", "r0=80000000 r1=20", "flags=NC"
case "adcs r0, r1", "r0=1 r1=2 flags=C", "r0=4 flags="
case "sbcs r0, r1", "r0=5 r1=2", "r0=2 flags=C"
case "tst r0, r1", "r0=1 r1=2 flags=C", "flags=ZC"
case "negs r0, r1", "r1=80000000", "r0=80000000 flags=NV"
case "cmp r0, r1", "r0=1 r1=2", "flags=N"
case "cmn r0, r1", "r0=1 r1=ffffffff", "flags=ZC"
case "orrs r0, r1", "r0=6 r1=3 flags=C", "r0=7"
case "muls r0, r1", "r0=12345 r1=2 flags=ZC", "r0=2468a flags=C", "i i i"
case "bics r0, r1", "r0=6 r1=3 flags=C", "r0=4"
case "mvns r0, r1", "flags=C", "r0=ffffffff flags=NC"
case "add r8, r1", "r1=5 r8=7fffffff", "r8=80000004"
case "cmp r1, r9", "r1=5 r9=5", "flags=ZC"
case "mov r10, pc", "cpsr=31", "r10_fiq=1004"
case "mov pc, r1", "r1=3002", "pc=3002"
case "mov r8, r8; adr r0, #8", "steps=2", "r0=100c"
case "add r0, sp, #1020", "r13=2001", "r0=23fd"
case "add sp, #508; sub sp, #4", "steps=2 cpsr=33", "r13_svc=1f8"

case "bx pc", "", "pc=1004 cpsr=1f"
case "b #-2048", "", "pc=804"
case "bmi #-256", "flags=N", "pc=f04"
case "bmi #-256", "", ""
case ".short 0xde02", "", "pc=1008"  @ condition 14
case ".short 0xf7ff, 0xfc00", "steps=2", "pc=804 r14=1005"  @ bl .-0x7fc
case ".short 0xf801", "r14=3000", "pc=3002 r14=1003"  @ the second half of a bl alone
case "svc #1", "", "pc=8 cpsr=93 spsr_svc=3f r14_svc=1002"
case ".short 0x4780", "", "pc=4 cpsr=9b spsr_und=3f r14_und=1002"
case "movs r0, #1", "irq=1", "pc=18 cpsr=92 spsr_irq=3f r14_irq=1004"

case "mov r8, r8; ldr r0, [pc, #64]", "steps=2 [1044]=5", "r0=5", "NwL:1044 i"
case "str r0, [r1, r2]; strh r0, [r1, r2]", "steps=2 r0=123 r2=2000", "", "NwT:2000=123 NhT:2000=1230123"
case "strb r0, [r1, r2]; ldrsb r3, [r1, r2]", "steps=2 r0=90 r1=2001", "r3=ffffff90", "NbT:2001=90909090 NbL-:2001 i"
case "ldr r0, [r1, r2]; ldrh r3, [r1, r2]", "steps=2 r1=2000 r2=2", "r0=82818483 r3=8483", "NwL:2002 i NhL:2002 i"
case "ldrb r0, [r1, r2]; ldrsh r3, [r1, r2]", "steps=2 r1=2000", "r0=81 r3=ffff8281", "NbL:2000 i NhL-:2000 i"
case "str r0, [r1, #124]; ldr r2, [r1, #4]", "steps=2 r1=2000", "r2=88878685", "NwT:207c=0 NwL:2004 i"
case "strh r0, [r1, #62]; ldrh r2, [r1, #2]", "steps=2 r1=2000", "r2=8483", "NhT:203e=0 NhL:2002 i"
case "strb r0, [r1, #31]; ldrb r2, [r1, #1]", "steps=2 r1=2000", "r2=82", "NbT:201f=0 NbL:2001 i"
case "str r7, [sp, #1020]; ldr r6, [sp, #4]", "steps=2 r7=1 r13=2000", "r6=88878685", "NwT:23fc=1 NwL:2004 i"
case "push {r1, r2, lr}", "r1=1 r2=2 r14=3 r13=3000", "r13=2ff4", "Nw:2ff4=1 Sw:2ff8=2 Sw:2ffc=3"
case "pop {r0, pc}", "r13=2000", "r0=84838281 pc=88878684 r13=2008", "Nw:2000 Sw:2004 i"
case "pop {pc}", "r13=3000 [3000]=4000", "pc=4000 r13=3004", "Nw:3000 i"
case "ldmia r0!, {r1}", "r0=2000", "r0=2004 r1=84838281", "Nw:2000 i"
case "ldmia r0, {r0, r1}", "r0=2000", "r0=84838281 r1=88878685", "Nw:2000 Sw:2004 i"
case "stmia r1!, {r1, r2}", "r1=2000 r2=7", "r1=2008", "Nw:2000=2000 Sw:2004=7"
case ".short 0xc103", "r0=5 r1=2000", "r1=2008", "Nw:2000=5 Sw:2004=2008"  @ stmia r1!, {r0, r1}
@ The empty lists
case ".short 0xb400", "r13=3000", "r13=2fc0", "Nw:2fc0=1006"  @ push {}
case ".short 0xbc00", "r13=3000 [3000]=4000", "r13=3040 pc=4000", "Nw:3000 i"  @ pop {}
case ".short 0xc000", "r0=2000", "r0=2040", "Nw:2000=1006"  @ stmia r0!, {}
case ".short 0xc800", "r0=2000 [2000]=4000", "r0=2040 pc=4000", "Nw:2000 i"  @ ldmia r0!, {}
