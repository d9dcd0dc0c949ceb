# Empty custom commands generated dependencies file for vororuder_ui_autogen.
# This may be replaced when dependencies are built.
