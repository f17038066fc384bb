; Everything at once: four layers, 128 objects, both windows, colour math with the sub screen, six HDMA
; channels, 2 KiB of tiles a frame, and an S-CPU that never waits.

.include "tests/workloads/scene.inc"
.include "tests/workloads/heavy.inc"

header "HEAVY SCENE"
