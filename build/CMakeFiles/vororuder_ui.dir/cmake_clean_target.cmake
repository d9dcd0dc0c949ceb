file(REMOVE_RECURSE
  "libvororuder_ui.a"
)
