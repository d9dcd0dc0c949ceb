file(REMOVE_RECURSE
  "libvororuder_core.a"
)
