@ The linker warns unless some object claims ARMv5, because it would join ARM and Thumb code with BLX.
@ Our programs change state only with BX, so an empty object makes the claim.
.eabi_attribute Tag_CPU_arch, 3
