# Runs one fuzzer for a bounded time: a fresh corpus from the seed maker,
# the fuzzer's dictionary, crash files kept in the work folder. Called by
# CTest with -DFUZZER, -DSEEDS, -DKIND, -DWORK, -DDICTIONARY, -DSECONDS.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(COMMAND ${SEEDS} ${KIND} ${WORK}/corpus RESULT_VARIABLE seeded)
if(NOT seeded EQUAL 0)
  message(FATAL_ERROR "the seed maker failed: ${seeded}")
endif()
# One input may take up to 30 s: the largest input a fuzzer lets through (a
# drawing of 32 MiB, an image of 4 megapixels) takes well under a second,
# but the tests run side by side on a loaded machine.
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=30 -rss_limit_mb=2048
          -dict=${DICTIONARY} -artifact_prefix=${WORK}/ -print_final_stats=1 ${WORK}/corpus
  RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
  message(FATAL_ERROR "the ${KIND} fuzzer found a fault (exit ${fuzzed}); its input is in ${WORK}")
endif()
