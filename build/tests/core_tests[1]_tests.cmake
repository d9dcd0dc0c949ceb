add_test([=[core.Smoke.Builds]=]  /work/main/build/tests/core_tests [==[--gtest_filter=Smoke.Builds]==] --gtest_also_run_disabled_tests)
set_tests_properties([=[core.Smoke.Builds]=]  PROPERTIES WORKING_DIRECTORY /work/main/build/tests SKIP_REGULAR_EXPRESSION [==[\[  SKIPPED \]]==] TIMEOUT 120)
set(  core_tests_TESTS core.Smoke.Builds)
