# Empty compiler generated dependencies file for vororuder.
# This may be replaced when dependencies are built.
