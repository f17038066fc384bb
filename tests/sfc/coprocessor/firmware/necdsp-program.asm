; Takes a gain from the host, scales the first 256 words of the data ROM by it, and answers with their sum.
; The running sums pass through the first row of the data RAM, and the last stays in word 15.
.include "upd96050.inc"

request:
  op FROM_DR
: jp JRQM, :-
  op FROM_DRNF | TO_TR
  ld 0, TO_A
  ld 256, TO_B
  ld 255, TO_RP
  ld 0, TO_DP

term:
  op FROM_TR | TO_KLR | RPDEC
  op ALU_ADD | WITH_M | ON_A
  op ALU_DEC | ON_B | FROM_A | TO_MEM | DPINC
  jp JNZB, term

  op FROM_A | TO_DR
: jp JRQM, :-
  jp LJMP, request
