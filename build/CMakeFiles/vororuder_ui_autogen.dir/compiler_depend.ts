# CMAKE generated file: DO NOT EDIT!
# Timestamp file for custom commands dependencies management for vororuder_ui_autogen.
