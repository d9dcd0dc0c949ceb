# Installs Vororuder as a desktop program. The program reads its settings beside itself, under
# its own name, so it gets a folder of its own holding it and its commented settings file; the
# link on the PATH keeps that, because the program looks for its settings beside the file the
# link resolves to. packaging/cpack.cmake makes a Debian package of the same tree.
# This is the Linux desktop's installation: it needs the Qt window and the simulator.
if(NOT UNIX OR NOT TARGET vororuder OR NOT TARGET vorsim)
  return()
endif()
include(GNUInstallDirs)
set(VOR_INSTALL_APPDIR "lib/vororuder" CACHE STRING "the program's own folder, under the prefix")
set(VOR_PACKAGE_MAINTAINER "Vororuder maintainers <maintainers@vororuder.example>"
  CACHE STRING "name and address of whoever answers for the package")
find_program(VOR_GZIP gzip REQUIRED)

install(TARGETS vororuder RUNTIME DESTINATION ${VOR_INSTALL_APPDIR})
install(FILES packaging/vororuder.ini DESTINATION ${VOR_INSTALL_APPDIR})

# A link is made in the build tree and installed as a link.
set(vor_link_dir ${PROJECT_BINARY_DIR}/packaging/links)
file(MAKE_DIRECTORY ${vor_link_dir})
file(RELATIVE_PATH vor_bin_to_app /${CMAKE_INSTALL_BINDIR} /${VOR_INSTALL_APPDIR})
file(CREATE_LINK ${vor_bin_to_app}/vororuder ${vor_link_dir}/vororuder SYMBOLIC)
install(FILES ${vor_link_dir}/vororuder DESTINATION ${CMAKE_INSTALL_BINDIR})

# The runner reads the window's settings beside itself, so it lives in the window's folder too.
install(TARGETS vororuder-run RUNTIME DESTINATION ${VOR_INSTALL_APPDIR})
file(CREATE_LINK ${vor_bin_to_app}/vororuder-run ${vor_link_dir}/vororuder-run SYMBOLIC)
install(FILES ${vor_link_dir}/vororuder-run DESTINATION ${CMAKE_INSTALL_BINDIR})

# The simulator is vorsim in the build tree; installed, its name says what it belongs to.
install(PROGRAMS $<TARGET_FILE:vorsim> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME vororuder-sim)
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vororuder-sim\")
endif()")

# The run report reads the logs wherever they are: a program of the PATH.
install(TARGETS vororuder-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry and its icons, drawn by res/make_icon.py.
install(FILES packaging/vororuder.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(vor_icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${VOR_ICON_DIR}/icon.svg DESTINATION ${vor_icon_theme}/scalable/apps
  RENAME vororuder.svg)
foreach(size ${VOR_ICON_SIZES})
  install(FILES ${VOR_ICON_DIR}/icon_${size}.png DESTINATION ${vor_icon_theme}/${size}x${size}/apps
    RENAME vororuder.png)
endforeach()

# Manual pages and the package's change log, compressed without a time stamp so that the same
# sources give the same files.
set(vor_compressed)
foreach(page vororuder.1 vororuder-sim.1 vororuder-report.1 vororuder-run.1 changelog)
  set(plain ${PROJECT_BINARY_DIR}/packaging/${page})
  configure_file(packaging/${page}.in ${plain} @ONLY)
  add_custom_command(OUTPUT ${plain}.gz
    COMMAND ${VOR_GZIP} -9 -n -f -k ${plain}
    DEPENDS ${plain})
  list(APPEND vor_compressed ${plain}.gz)
endforeach()
add_custom_target(vororuder_docs ALL DEPENDS ${vor_compressed})
install(FILES ${PROJECT_BINARY_DIR}/packaging/vororuder.1.gz
  ${PROJECT_BINARY_DIR}/packaging/vororuder-sim.1.gz
  ${PROJECT_BINARY_DIR}/packaging/vororuder-report.1.gz
  ${PROJECT_BINARY_DIR}/packaging/vororuder-run.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES examples/demo.cmd DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

include(${CMAKE_CURRENT_LIST_DIR}/../packaging/cpack.cmake)
