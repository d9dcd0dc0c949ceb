tests/CMakeFiles/ui_tests.dir/ui_tests_autogen/mocs_compilation.cpp.o: \
 /work/main/build/tests/ui_tests_autogen/mocs_compilation.cpp \
 /usr/include/stdc-predef.h
