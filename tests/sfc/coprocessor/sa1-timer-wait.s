; The SA-1 of sa1-timer.s, waiting for each interrupt in WAI.

WAIT_FOR_TIMER = 1

.include "tests/sfc/coprocessor/sa1-timer.s"
