
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/app/dlg_core.cpp" "CMakeFiles/vororuder_core.dir/app/dlg_core.cpp.o" "gcc" "CMakeFiles/vororuder_core.dir/app/dlg_core.cpp.o.d"
  "/work/main/app/settings.cpp" "CMakeFiles/vororuder_core.dir/app/settings.cpp.o" "gcc" "CMakeFiles/vororuder_core.dir/app/settings.cpp.o.d"
  "/work/main/app/text.cpp" "CMakeFiles/vororuder_core.dir/app/text.cpp.o" "gcc" "CMakeFiles/vororuder_core.dir/app/text.cpp.o.d"
  "/work/main/log/log_files.cpp" "CMakeFiles/vororuder_core.dir/log/log_files.cpp.o" "gcc" "CMakeFiles/vororuder_core.dir/log/log_files.cpp.o.d"
  "/work/main/log/log_stream.cpp" "CMakeFiles/vororuder_core.dir/log/log_stream.cpp.o" "gcc" "CMakeFiles/vororuder_core.dir/log/log_stream.cpp.o.d"
  "/work/main/platform/posix/placeholder.cpp" "CMakeFiles/vororuder_core.dir/platform/posix/placeholder.cpp.o" "gcc" "CMakeFiles/vororuder_core.dir/platform/posix/placeholder.cpp.o.d"
  "/work/main/serial/connection.cpp" "CMakeFiles/vororuder_core.dir/serial/connection.cpp.o" "gcc" "CMakeFiles/vororuder_core.dir/serial/connection.cpp.o.d"
  "/work/main/serial/receiver.cpp" "CMakeFiles/vororuder_core.dir/serial/receiver.cpp.o" "gcc" "CMakeFiles/vororuder_core.dir/serial/receiver.cpp.o.d"
  "/work/main/tx/command_list_mode.cpp" "CMakeFiles/vororuder_core.dir/tx/command_list_mode.cpp.o" "gcc" "CMakeFiles/vororuder_core.dir/tx/command_list_mode.cpp.o.d"
  "/work/main/tx/crc_button.cpp" "CMakeFiles/vororuder_core.dir/tx/crc_button.cpp.o" "gcc" "CMakeFiles/vororuder_core.dir/tx/crc_button.cpp.o.d"
  "/work/main/tx/manual_send.cpp" "CMakeFiles/vororuder_core.dir/tx/manual_send.cpp.o" "gcc" "CMakeFiles/vororuder_core.dir/tx/manual_send.cpp.o.d"
  "/work/main/tx/tick.cpp" "CMakeFiles/vororuder_core.dir/tx/tick.cpp.o" "gcc" "CMakeFiles/vororuder_core.dir/tx/tick.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
