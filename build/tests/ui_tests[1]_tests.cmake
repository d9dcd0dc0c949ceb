add_test([=[ui.UiPlaceholder.Builds]=]  /work/main/build/tests/ui_tests [==[--gtest_filter=UiPlaceholder.Builds]==] --gtest_also_run_disabled_tests)
set_tests_properties([=[ui.UiPlaceholder.Builds]=]  PROPERTIES WORKING_DIRECTORY /work/main/build/tests SKIP_REGULAR_EXPRESSION [==[\[  SKIPPED \]]==] TIMEOUT 120 ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen]==])
set(  ui_tests_TESTS ui.UiPlaceholder.Builds)
