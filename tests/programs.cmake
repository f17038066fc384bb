# The programs that the tests run on the emulated processors. They all belong to the one target
# "test-programs", so that no two targets of a parallel build make the same file.

find_program(TOVIK_ARM_CLANG NAMES clang clang-14 REQUIRED)
find_program(TOVIK_ARM_LINKER NAMES ld.lld ld.lld-14 REQUIRED)

set(programs ${PROJECT_BINARY_DIR}/programs)
set(standins ${PROJECT_BINARY_DIR}/standins/SGB.sfc)
file(MAKE_DIRECTORY ${programs}/arm ${programs}/firmware ${programs}/gb ${standins})
add_custom_target(test-programs)

# tovik_program(<image> COMMAND <word>... DEPENDS <file>...)
# Runs the commands in this folder, and adds the image that they make to the target.
function(tovik_program image)
  add_custom_command(OUTPUT ${image} ${ARGN} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} VERBATIM)
  target_sources(test-programs PRIVATE ${image})
endfunction()

# tovik_game_boy_program(<image> <source> <size>)
function(tovik_game_boy_program image source size)
  cmake_path(GET source STEM name)
  set(work ${programs}/gb/${name})
  tovik_program(${image}
    COMMAND sdasgb -Igb/programs -o ${work}.rel ${source}
    COMMAND sdldgb -n -i ${work}.ihx ${work}.rel
    COMMAND makebin -s ${size} ${work}.ihx ${image}
    DEPENDS ${source} gb/programs/hardware.inc gb/programs/random.inc)
endfunction()

# tovik_arm_program(<name> SOURCES <file>... [OPTIONS <compiler option>...])
# Builds C and assembly for ARMv4T into programs/arm/<name>.bin, a flat image that starts at address 0.
function(tovik_arm_program name)
  cmake_parse_arguments(arg "" "" "SOURCES;OPTIONS" ${ARGN})
  set(shared processor/arm7tdmi)
  set(image ${programs}/arm/${name}.bin)
  tovik_program(${image}
    COMMAND ${TOVIK_ARM_CLANG} --target=armv4t-none-eabi -ffreestanding -nostdlib -Wno-unused-command-line-argument
            --ld-path=${TOVIK_ARM_LINKER} -T ${shared}/flat.ld -Wl,--oformat=binary,--entry=0 -I ${PROJECT_SOURCE_DIR}
            ${arg_OPTIONS} ${arg_SOURCES} ${shared}/linker-level.s -o ${image}
    DEPENDS ${arg_SOURCES} ${shared}/flat.ld ${shared}/linker-level.s ${shared}/case.inc ${shared}/workload.h)
endfunction()

# tovik_firmware(<name> <source> <size>)
# Assembles one of our stand-ins for a chip's firmware into programs/firmware/<name>.
function(tovik_firmware name source size)
  set(folder sfc/coprocessor/firmware)
  set(image ${programs}/firmware/${name})
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${name}.o)
  tovik_program(${image}
    COMMAND ca65 -o ${object} ${folder}/${source}
    COMMAND ld65 -D SIZE=${size} -C ${folder}/flat.cfg -o ${image} ${object}
    DEPENDS ${folder}/${source} ${folder}/flat.cfg ${folder}/upd96050.inc)
endfunction()

# Each of these sources becomes a cartridge image: sfc/smp/upload.s gives programs/sfc/smp/upload.sfc.
file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
     frontend/*.s processor/gsu/*.s sfc/*.s standins/*.s workloads/*.s)
foreach(source IN LISTS sources)
  cmake_path(REPLACE_EXTENSION source .sfc OUTPUT_VARIABLE image)
  tovik_cartridge(${programs}/${image} ${source})
  target_sources(test-programs PRIVATE ${programs}/${image})
endforeach()

tovik_game_boy_program(${programs}/gb/color.gbc gb/programs/color.asm 32768)
foreach(source IN ITEMS gb/programs/scene gb/programs/self-test gb/programs/halt gb/programs/timer
                       gb/programs/display-on gb/programs/oam-bug gb/programs/oam-search gb/programs/oam-dma
                       gb/programs/wave gb/programs/wave-trigger workloads/busy workloads/scramble
                       workloads/sgb-oam-dma)
  cmake_path(GET source FILENAME name)
  tovik_game_boy_program(${programs}/gb/${name}.gb ${source}.asm 32768)
endforeach()

foreach(name IN ITEMS execution disassembly fetches)
  tovik_arm_program(${name} SOURCES processor/arm7tdmi/${name}.s)
endforeach()
foreach(state IN ITEMS arm thumb)
  tovik_arm_program(workload-${state} OPTIONS -O2 -m${state}
                    SOURCES processor/arm7tdmi/start.s processor/arm7tdmi/workload.c)
endforeach()

# With these, the build's "programs/firmware" serves as a system folder for the boards that need firmware.
tovik_firmware(dsp1b.program.rom necdsp-program.asm 0x1800)
tovik_firmware(dsp1b.data.rom necdsp-data.asm 0x800)
tovik_firmware(st010.program.rom necdsp-program.asm 0xc000)
tovik_firmware(st010.data.rom necdsp-data.asm 0x1000)
tovik_firmware(cx4.data.rom cx4-data.asm 0xc00)
tovik_firmware(st018.data.rom st018-data.asm 0x8000)
tovik_arm_program(st018 SOURCES sfc/coprocessor/firmware/st018-program.S)
tovik_arm_program(armdsp-transfers SOURCES sfc/coprocessor/armdsp-transfers.S)
tovik_arm_program(armdsp-alike SOURCES sfc/coprocessor/armdsp-alike.S)
tovik_arm_program(armdsp-edge SOURCES sfc/coprocessor/armdsp-edge.S)
tovik_arm_program(armdsp-rewrite SOURCES sfc/coprocessor/armdsp-rewrite.S)
tovik_arm_program(st018-flat-program SOURCES workloads/st018-flat-program.S)
tovik_program(${programs}/firmware/st018.program.rom
  COMMAND ${CMAKE_COMMAND} -E copy ${programs}/arm/st018.bin ${programs}/firmware/st018.program.rom
  COMMAND truncate -s 128K ${programs}/firmware/st018.program.rom
  DEPENDS ${programs}/arm/st018.bin)

# With these, the build's "standins" serves as a system folder in which Game Boy games can be played.
tovik_game_boy_program(${standins}/sgb1.boot.rom standins/boot.asm 256)
tovik_program(${standins}/program.rom
  COMMAND ${CMAKE_COMMAND} -E copy ${programs}/standins/program.sfc ${standins}/program.rom
  DEPENDS ${programs}/standins/program.sfc)
