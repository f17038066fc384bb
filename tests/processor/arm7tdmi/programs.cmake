find_program(TOVIK_ARM_CLANG NAMES clang clang-14 REQUIRED)
find_program(TOVIK_ARM_LINKER NAMES ld.lld ld.lld-14 REQUIRED)

# tovik_arm_program(<test target> <name> SOURCES <file>... [OPTIONS <compiler option>...])
# Builds C and assembly for ARMv4T into tests/arm/<name>.bin, a flat image that starts at address 0.
function(tovik_arm_program target name)
  cmake_parse_arguments(arg "" "" "SOURCES;OPTIONS" ${ARGN})
  set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(image ${PROJECT_BINARY_DIR}/tests/arm/${name}.bin)
  add_custom_command(
    OUTPUT ${image}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/tests/arm
    COMMAND ${TOVIK_ARM_CLANG} --target=armv4t-none-eabi -ffreestanding -nostdlib -Wno-unused-command-line-argument
            --ld-path=${TOVIK_ARM_LINKER} -T ${here}/flat.ld -Wl,--oformat=binary,--entry=0 -I ${PROJECT_SOURCE_DIR}
            ${arg_OPTIONS} ${arg_SOURCES} ${here}/linker-level.s -o ${image}
    DEPENDS ${arg_SOURCES} ${here}/flat.ld ${here}/case.inc ${here}/workload.h
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    VERBATIM)
  target_sources(${target} PRIVATE ${image})
endfunction()

foreach(name IN ITEMS execution disassembly fetches)
  tovik_arm_program(test-arm7tdmi ${name} SOURCES processor/arm7tdmi/${name}.s)
endforeach()

foreach(state IN ITEMS arm thumb)
  tovik_arm_program(test-arm7tdmi workload-${state} OPTIONS -O2 -m${state}
                    SOURCES processor/arm7tdmi/start.s processor/arm7tdmi/workload.c)
endforeach()
target_sources(test-arm7tdmi PRIVATE processor/arm7tdmi/workload.c)
set_source_files_properties(processor/arm7tdmi/workload.c PROPERTIES LANGUAGE CXX)
