CMakeFiles/vororuder_ui.dir/vororuder_ui_autogen/mocs_compilation.cpp.o: \
 /work/main/build/vororuder_ui_autogen/mocs_compilation.cpp \
 /usr/include/stdc-predef.h
