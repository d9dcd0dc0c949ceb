file(REMOVE_RECURSE
  "CMakeFiles/vororuder_ui_autogen"
  "vororuder_ui_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/vororuder_ui_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
