# CMAKE generated file: DO NOT EDIT!
# Timestamp file for custom commands dependencies management for ui_tests_autogen.
