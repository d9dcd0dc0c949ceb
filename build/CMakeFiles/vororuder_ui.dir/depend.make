# Empty dependencies file for vororuder_ui.
# This may be replaced when dependencies are built.
