file(REMOVE_RECURSE
  "CMakeFiles/vororuder_core.dir/app/dlg_core.cpp.o"
  "CMakeFiles/vororuder_core.dir/app/dlg_core.cpp.o.d"
  "CMakeFiles/vororuder_core.dir/app/settings.cpp.o"
  "CMakeFiles/vororuder_core.dir/app/settings.cpp.o.d"
  "CMakeFiles/vororuder_core.dir/app/text.cpp.o"
  "CMakeFiles/vororuder_core.dir/app/text.cpp.o.d"
  "CMakeFiles/vororuder_core.dir/log/log_files.cpp.o"
  "CMakeFiles/vororuder_core.dir/log/log_files.cpp.o.d"
  "CMakeFiles/vororuder_core.dir/log/log_stream.cpp.o"
  "CMakeFiles/vororuder_core.dir/log/log_stream.cpp.o.d"
  "CMakeFiles/vororuder_core.dir/platform/posix/placeholder.cpp.o"
  "CMakeFiles/vororuder_core.dir/platform/posix/placeholder.cpp.o.d"
  "CMakeFiles/vororuder_core.dir/serial/connection.cpp.o"
  "CMakeFiles/vororuder_core.dir/serial/connection.cpp.o.d"
  "CMakeFiles/vororuder_core.dir/serial/receiver.cpp.o"
  "CMakeFiles/vororuder_core.dir/serial/receiver.cpp.o.d"
  "CMakeFiles/vororuder_core.dir/tx/command_list_mode.cpp.o"
  "CMakeFiles/vororuder_core.dir/tx/command_list_mode.cpp.o.d"
  "CMakeFiles/vororuder_core.dir/tx/crc_button.cpp.o"
  "CMakeFiles/vororuder_core.dir/tx/crc_button.cpp.o.d"
  "CMakeFiles/vororuder_core.dir/tx/manual_send.cpp.o"
  "CMakeFiles/vororuder_core.dir/tx/manual_send.cpp.o.d"
  "CMakeFiles/vororuder_core.dir/tx/tick.cpp.o"
  "CMakeFiles/vororuder_core.dir/tx/tick.cpp.o.d"
  "libvororuder_core.a"
  "libvororuder_core.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/vororuder_core.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
