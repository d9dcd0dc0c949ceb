file(REMOVE_RECURSE
  "CMakeFiles/vororuder_test_support.dir/support/fake_view.cpp.o"
  "CMakeFiles/vororuder_test_support.dir/support/fake_view.cpp.o.d"
  "libvororuder_test_support.a"
  "libvororuder_test_support.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/vororuder_test_support.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
