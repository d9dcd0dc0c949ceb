# Empty compiler generated dependencies file for vororuder_test_support.
# This may be replaced when dependencies are built.
