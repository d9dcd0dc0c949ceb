file(REMOVE_RECURSE
  "libvororuder_test_support.a"
)
