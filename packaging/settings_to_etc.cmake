# Run by CPack on the staged tree, before it is packed.
set(app_ini ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_VOR_APPDIR}/vororuder.ini)
set(etc_ini ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/etc/vororuder/vororuder.ini)
file(MAKE_DIRECTORY ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/etc/vororuder)
file(RENAME ${app_ini} ${etc_ini})
file(CREATE_LINK /etc/vororuder/vororuder.ini ${app_ini} SYMBOLIC)
