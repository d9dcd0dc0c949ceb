# Run by CPack on the staged tree, before it is packed.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
set(app_ini ${staged}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_VOR_APPDIR}/vororuder.ini)
file(MAKE_DIRECTORY ${staged}/etc/vororuder)
file(RENAME ${app_ini} ${staged}/etc/vororuder/vororuder.ini)
file(CREATE_LINK /etc/vororuder/vororuder.ini ${app_ini} SYMBOLIC)
