; Two tables of cases, each ended by a zero; bench.hpp reads the rows.
.include "demo/gsu.inc"
gsu_begin

; Up to four instructions, which run at $1000, the state before them, and all that they change: registers,
; then the flags that are set if any has changed, then the hooks called.
; A byte of RAM holds the low byte of its address, and the ROM buffer holds $9c.
.macro case before, after, first, second, third, fourth
  .local code, end
  .byte end - code
code:
  first
  second
  third
  fourth
end:
  .byte before, 0, after, 0
.endmacro

case "r0=7fff r2=1",            "r0=8000 [SV]",       add r2
case "r0=8000 r2=8000 C",       "r0=0 [ZCV]",         add r2
case "r0=ffff r2=0 C",          "r0=0 [ZC]",          adc r2
case "r0=1 r9=5 C",             "r0=a []",            add #9
case "r0=1 C",                  "r0=11 []",           adc #15
case "r0=8000 r2=1",            "r0=7fff [CV]",       sub r2
case "r0=0 r2=ffff",            "r0=1",               sub r2
case "r0=5 r2=5",               "r0=ffff [S]",        sbc r2
case "r0=5 r2=5 C",             "r0=0 [ZC]",          sbc r2
case "r0=0 r2=ffff",            "[Z]",                sbc r2
case "r0=5 r3=1",               "r0=2 [C]",           sub #3
case "r0=3 r3=4",               "[S]",                cmp r3
case "r0=7fff r3=ffff",         "[SV]",               cmp r3
case "r14=ffff C",              "r14=0 [ZC]",         inc r14
case "r3=0",                    "r3=ffff [S]",        dec r3

case "r0=f0ff r1=9f0f CV",      "r0=900f [CSV]",      and r1
case "r0=f0ff r1=9f0f",         "r0=60f0",            bic r1
case "r0=fff9",                 "r0=0 [Z]",           and #6
case "r0=ffff",                 "r0=fff9 [S]",        bic #6
case "r0=0ff0 r1=80ff",         "r0=8fff [S]",        or r1
case "r0=0ff0 r1=00ff",         "r0=f0f",             xor r1
case "r0=3",                    "r0=7",               or #6
case "r0=3",                    "r0=5",               xor #6
case "r0=ffff",                 "r0=0 [Z]",           not

case "r0=8001 S",               "r0=4000 [C]",        lsr
case "r0=4000 C",               "r0=8001 [S]",        rol
case "r0=8000",                 "r0=0 [ZC]",          rol
case "r0=2 C",                  "r0=8001 [S]",        ror
case "r0=ffff",                 "[CS]",               asr
case "r0=ffff",                 "r0=0 [ZC]",          div2
case "r0=fffd",                 "r0=fffe [CS]",       div2
case "r0=1280",                 "r0=8012 [S]",        swap
case "r0=1280",                 "r0=ff80 [S]",        sex
case "r0=1280",                 "r0=80 [S]",          lob
case "r0=8000",                 "r0=0 [Z]",           lob
case "r0=9234",                 "r0=92 [S]",          hib

case "r7=0fff r8=0fff ZCSV",    "r0=f0f []",          merge
case "r7=1000",                 "r0=1000 [Z]",        merge
case "r8=2000",                 "r0=20 [ZC]",         merge
case "r7=4000",                 "r0=4000 [ZCV]",      merge
case "r8=8000",                 "r0=80 [ZCSV]",       merge

case "r0=12ff r1=3402",         "r0=fffe [S] step:2",            mult r1
case "r0=12ff r1=34ff clsr=1",  "r0=fe01 [S] step:1",            umult r1
case "r0=80 ms0=1",             "r0=f880 [S]",                   mult #15
case "r0=80 ms0=1",             "r0=780",                        umult #15
case "r0=8000 r6=8000",         "r0=4000 step:e",                fmult
case "r0=ffff r6=3 ms0=1",      "r4=fffd [CS] step:6",           lmult
case "r0=1234 r6=100 clsr=1",   "r4=12 step:7",                  to r4, lmult
case "r0=1 r6=1 clsr=1 ms0=1",  "r0=0 [Z] step:3",               fmult

; Prefixes accumulate, and outlast a branch.
case "r1=5 r2=3",               "r3=8",                          from r1, to r3, add r2
case "r1=5 r2=3",               "r1=8",                          with r1, add r2
case "r1=8080",                 "r2=8080",                       {move r2, r1}
case "r1=0080",                 "r2=80 [V]",                     {moves r2, r1}
case "r1=8000 V",               "r2=8000 [S]",                   {moves r2, r1}
case "r0=1 C",                  "r0=4 []",                       alt1, add #2
case "r0=1 C",                  "r0=4 []",                       alt2, adc r2
case "r1=5 r2=3",               "r3=8",                          with r1, alt1, to r3, add r2
case "r1=5",                    "r1=7",                          with r1, alt2, {bra * + 2}, add r2

; The byte after a jump is executed, even if it is an opcode whose operand then comes from the target.
case "",                        "r1=1 r3=1",                     {bra * + 3}, inc r1, inc r2, inc r3
case "",                        "r1=1 r3=1",                     {iwt r15, #$1005}, inc r1, inc r2, inc r3
case "r8=1003",                 "r1=1 r3=1",                     jmp r8, inc r1, inc r2, inc r3
case "r8=1003",                 "r1=ffd3",                       jmp r8, {ibt r1, #0}, inc r3
case "r12=3 r13=1000",          "r1=3 r2=3 r12=0",               inc r1, loop, inc r2
case "r12=0 r13=2000",          "r12=ffff [S]",                  loop, nop, inc r2
case "",                        "r11=1005",                      link #4
case "r0=1234 r9=1c5",          "r1=1 pbr=45 cbr=1230 flush",    ljmp r9, inc r1, inc r2
case "",                        "cbr=1000 flush",                cache, cache

case "",                        "r5=ff80",                       {ibt r5, #$80}
case "",                        "r5=8001",                       {iwt r5, #$8001}
case "r3=1234",                 "r0=3534 read:1234 read:1235",   ldw (r3)
case "r3=1235",                 "r3=3435 read:1235 read:1234",   to r3, ldw (r3)
case "r0=ffff r11=80",          "r0=80 read:80",                 ldb (r11)
case "r0=abcd r3=21",           "write:21=cd write:20=ab",       stw (r3)
case "r0=abcd r3=21",           "write:21=cd",                   stb (r3)
case "",                        "r2=fffe read:1fe read:1ff",     {lms r2, ($1fe)}
case "",                        "r2=302 read:2 read:3",          alt2, {lms r2, (2)}
case "r2=abcd",                 "write:100=cd write:101=ab",     {sms ($100), r2}
case "",                        "r2=2021 read:4321 read:4320",   alt2, {lm r2, ($4321)}
case "r2=abcd",                 "write:4321=cd write:4320=ab",   {sm ($4321), r2}
case "r3=11",                   "r0=11 read:11 write:11=11 write:10=0", ldb (r3), sbk

case "r0=1234",                 "r0=9c rom",                     getb
case "r1=1234",                 "r0=9c34 rom",                   from r1, getbh
case "r1=1234",                 "r0=129c rom",                   from r1, getbl
case "",                        "r0=ff9c rom",                   getbs
case "r0=ff",                   "rombr=7f syncROM:0",            romb
case "r0=ff",                   "rambr=1 syncRAM:0",             ramb

; The bench's `color` inverts its byte, and its `rpix` answers x + y.
case "",                        "colr=63 rom",                   getc
case "r0=12f0",                 "colr=f",                        color
case "r0=f5",                   "por=15",                        cmode
case "r0=0a",                   "por=a",                         cmode
case "r1=1ff r2=234",           "r1=200 plot:ff,34",             plot
case "r1=170 r2=210 S",         "r0=80 []",                      rpix
.byte 0

.macro text expected, instruction
  case "", expected, {instruction}
.endmacro

; The mnemonics that take no operand, or one register or constant, are written as they are traced.
.macro plain mnemonic, second, third, fourth, fifth, sixth, seventh, eighth
  .ifnblank mnemonic
    text .string(mnemonic), mnemonic
    plain second, third, fourth, fifth, sixth, seventh, eighth
  .endif
.endmacro

.macro each operand, spelling, mnemonic, second, third, fourth, fifth, sixth, seventh, eighth, ninth
  .ifnblank mnemonic
    text .concat(.string(mnemonic), " ", spelling), mnemonic operand
    each operand, spelling, second, third, fourth, fifth, sixth, seventh, eighth, ninth
  .endif
.endmacro

plain stop, nop, cache, lsr, rol, loop, alt1, alt2
plain alt3, plot, rpix, swap, color, cmode, not, merge
plain sbk, sex, asr, div2, ror, lob, fmult, lmult
plain hib, getc, ramb, romb, getb, getbh, getbl, getbs
each r15,   "r15",   add, adc, sub, and, bic, mult, umult, or, xor
each #1,    "#1",    add, adc, sub, and, bic, mult, umult, or, xor
each r0,    "r0",    to, with, from, sbc, cmp, inc, dec
each r13,   "r13",   jmp, ljmp
each (r11), "(r11)", stw, stb, ldw, ldb
each * + 1, "+0",    bra, bge, blt, bne, beq, bpl
each * - 1, "-2",    bmi, bcc, bcs, bvc, bvs
text "link #4",          link #4
text "ibt r2,#$05",      {ibt r2, #5}
text "lms r15,(#$01fe)", {lms r15, ($1fe)}
text "sms r1,(#$0002)",  {sms (2), r1}
text "iwt r3,#$1234",    {iwt r3, #$1234}
text "lm r3",            {lm r3, ($1234)}
text "sm r3",            {sm ($1234), r3}
.byte 0

gsu_end
