file(REMOVE_RECURSE
  "CMakeFiles/vororuder_ui_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/vororuder_ui_autogen.dir/ParseCache.txt"
  "vororuder_ui_autogen"
  "CMakeFiles/vororuder_ui.dir/vororuder_ui_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/vororuder_ui.dir/vororuder_ui_autogen/mocs_compilation.cpp.o.d"
  "libvororuder_ui.a"
  "libvororuder_ui.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/vororuder_ui.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
