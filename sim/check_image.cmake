# Run after linking standin: the tool finds the game values at fixed
# addresses, so the image must never move and the game region must cover
# them. Windows honours these header flags even where Wine may not, so they
# are checked on the file itself.
#   cmake -DOBJDUMP=... -DNM=... -DEXE=... -DNEEDED_BEGIN=... -P check_image.cmake

execute_process(COMMAND ${OBJDUMP} -p -h ${EXE} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${EXE}")
endif()

if(NOT headers MATCHES "ImageBase[ \t]+0*400000\n")
  message(FATAL_ERROR "${EXE}: the image base is not 0x400000")
endif()
if(headers MATCHES "DYNAMIC_BASE")
  message(FATAL_ERROR "${EXE}: the image allows relocation (DYNAMIC_BASE is set)")
endif()
if(headers MATCHES "[ \t]\\.reloc[ \t]")
  message(FATAL_ERROR "${EXE}: the image has a .reloc section")
endif()

execute_process(COMMAND ${NM} -C ${EXE} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed OR NOT symbols MATCHES "([0-9a-fA-F]+) [bB] sim::gameRegion")
  message(FATAL_ERROR "${EXE}: no sim::gameRegion in the symbol table")
endif()
set(region_begin "0x${CMAKE_MATCH_1}")
math(EXPR begin_number "${region_begin}")
math(EXPR needed_number "${NEEDED_BEGIN}")
if(begin_number GREATER needed_number)
  message(FATAL_ERROR "${EXE}: the game region starts at ${region_begin}, above ${NEEDED_BEGIN}; "
                      "the code before it has grown too large")
endif()
