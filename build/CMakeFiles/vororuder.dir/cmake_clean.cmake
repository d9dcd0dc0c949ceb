file(REMOVE_RECURSE
  "CMakeFiles/vororuder.dir/app/main.cpp.o"
  "CMakeFiles/vororuder.dir/app/main.cpp.o.d"
  "vororuder"
  "vororuder.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/vororuder.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
