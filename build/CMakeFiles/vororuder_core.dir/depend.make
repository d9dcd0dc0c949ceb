# Empty dependencies file for vororuder_core.
# This may be replaced when dependencies are built.
