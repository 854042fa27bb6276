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

# Runs a program (under the emulator when there is one); gives its exit
# status and what it wrote. Output goes through files, not pipes: a Wine
# server started by the program holds on to inherited pipes for seconds
# after the program ends.
function(run_program_status status_var output_var)
  execute_process(COMMAND ${EMULATOR} ${ARGN} RESULT_VARIABLE status
                  OUTPUT_FILE ${WORK_DIR}/stdout.txt ERROR_FILE ${WORK_DIR}/stderr.txt)
  file(READ ${WORK_DIR}/stdout.txt out)
  file(READ ${WORK_DIR}/stderr.txt err)
  set(${status_var} ${status} PARENT_SCOPE)
  set(${output_var} "${out}${err}" PARENT_SCOPE)
endfunction()

# The same, stopping the test when the program fails.
function(run_program)
  run_program_status(status output ${ARGN})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nexit ${status}\n${output}")
  endif()
  message("${output}")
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
  run_program_status(status output ${EXAMPLE_PROGRAM} ${PATH_PREFIX}${MODULE}
                     ${dir}/rgb24_rle_bl.tga ${dir}/out/refused.ppm ${ROWS_PER_BAND})
  if(status EQUAL 0 OR NOT output MATCHES "run-length files are delivered whole")
    message(FATAL_ERROR "band_reader took a run-length file: exit ${status}, ${output}")
  endif()
endif()
