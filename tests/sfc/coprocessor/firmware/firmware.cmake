# tovik_firmware(<name> <source> <size>)
# Assembles one of our stand-ins for a chip's firmware into programs/firmware/<name>, a folder that can serve
# as a host's system folder.
function(tovik_firmware name source size)
  set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(image ${PROJECT_BINARY_DIR}/programs/firmware/${name})
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/programs/firmware)
  add_custom_command(
    OUTPUT ${image}
    COMMAND ca65 -o ${CMAKE_CURRENT_BINARY_DIR}/${name}.o ${here}/${source}
    COMMAND ld65 -D SIZE=${size} -C ${here}/flat.cfg -o ${image} ${CMAKE_CURRENT_BINARY_DIR}/${name}.o
    DEPENDS ${here}/${source} ${here}/flat.cfg ${here}/upd96050.inc
    VERBATIM)
  target_sources(test-programs PRIVATE ${image})
endfunction()

tovik_firmware(dsp1b.program.rom necdsp-program.asm 0x1800)
tovik_firmware(dsp1b.data.rom necdsp-data.asm 0x800)
tovik_firmware(st010.program.rom necdsp-program.asm 0xc000)
tovik_firmware(st010.data.rom necdsp-data.asm 0x1000)
tovik_firmware(cx4.data.rom cx4-data.asm 0xc00)
tovik_firmware(st018.data.rom st018-data.asm 0x8000)

tovik_arm_program(test-programs st018 SOURCES ${CMAKE_CURRENT_LIST_DIR}/st018-program.S)
set(code ${PROJECT_BINARY_DIR}/tests/arm/st018.bin)
set(image ${PROJECT_BINARY_DIR}/programs/firmware/st018.program.rom)
add_custom_command(OUTPUT ${image} COMMAND cp ${code} ${image} COMMAND truncate -s 128K ${image} DEPENDS ${code})
target_sources(test-programs PRIVATE ${image})
