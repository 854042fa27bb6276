# Runs one example host over the files example_check writes (and a few corpus
# files when the corpus is there), then has example_check compare every
# picture it wrote with what the reference host loads.
#
#   cmake -DEXAMPLE=minimal_host|band_reader -DEXAMPLE_PROGRAM=... -DCHECK_PROGRAM=...
#         -DMODULE=... -DWORK_DIR=... -DCORPUS_DIR=... [-DEMULATOR=...] [-DPATH_PREFIX=Z:]
#         -P run_examples.cmake

# Corpus files of other programs: colour maps of 16 and 15 bits and one
# starting at entry 39, grey with an image ID, 16-bit colour, right-to-left
# rows, grey with alpha, a palette read top-first.
set(CORPUS_FILES
    conformance/cmap_offset.tga conformance/ccm8.tga conformance/b5-cmap.tga
    conformance/cbw8.tga conformance/utc16.tga conformance/top_right.tga
    gimp/200x32_la_bl_rle.tga gimp/200x32_p_tl_raw.tga)
set(ROWS_PER_BAND 97)  # not a divisor of 700: the last band is shorter

# Runs a program (under the emulator when there is one) and stops the test
# when it fails. Paths handed to it get the prefix its platform needs.
function(run_program)
  execute_process(COMMAND ${EMULATOR} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nexit ${status}\n${out}${err}")
  endif()
  message("${out}")
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/out)
set(dir "${PATH_PREFIX}${WORK_DIR}")
run_program(${CHECK_PROGRAM} write ${dir})

if(EXAMPLE STREQUAL "band_reader")
  file(GLOB inputs ${WORK_DIR}/band_*.tga)
else()
  file(GLOB inputs ${WORK_DIR}/*.tga)
  if(EXISTS ${CORPUS_DIR}/README.md)
    foreach(name ${CORPUS_FILES})
      list(APPEND inputs ${CORPUS_DIR}/${name})
    endforeach()
  else()
    message("the corpus is not at ${CORPUS_DIR}: only the written files are read")
  endif()
endif()

set(pairs)
foreach(input ${inputs})
  get_filename_component(name ${input} NAME_WE)
  set(picture "${dir}/out/${name}.ppm")
  if(EXAMPLE STREQUAL "band_reader")
    run_program(${EXAMPLE_PROGRAM} ${PATH_PREFIX}${MODULE} ${PATH_PREFIX}${input} ${picture}
                ${ROWS_PER_BAND})
    list(APPEND pairs ${PATH_PREFIX}${input} ${picture})
  else()
    set(resaved "${dir}/out/${name}.resaved.tga")
    run_program(${EXAMPLE_PROGRAM} ${PATH_PREFIX}${MODULE} ${PATH_PREFIX}${input} ${picture} ${resaved})
    list(APPEND pairs ${PATH_PREFIX}${input} ${picture} ${resaved} ${picture})
  endif()
endforeach()
run_program(${CHECK_PROGRAM} compare ${pairs})

if(EXAMPLE STREQUAL "band_reader")
  # Run-length files come whole: the band reader says so and fails.
  execute_process(COMMAND ${EMULATOR} ${EXAMPLE_PROGRAM} ${PATH_PREFIX}${MODULE}
                          ${dir}/rgb24_rle_bl.tga ${dir}/out/refused.ppm ${ROWS_PER_BAND}
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(status EQUAL 0 OR NOT err MATCHES "run-length")
    message(FATAL_ERROR "band_reader took a run-length file: exit ${status}, ${err}")
  endif()
endif()
