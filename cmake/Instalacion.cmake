# Installation: one application folder that the operator owns. The program,
# its component library and the platform library lie side by side (RPATH
# $ORIGIN), and the settings file and the key file are written beside them
# at run time, so the folder must stay writable by whoever runs the tool.
#   cmake --install build --prefix DIR
#   cd build && cpack                          (a .tar.gz of that folder)

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/opt/copiaventas" CACHE PATH "Carpeta de la aplicación" FORCE)
endif()

install(TARGETS copiaventas mktv5 plataforma
  RUNTIME DESTINATION .
  LIBRARY DESTINATION .)

# The window's own icon (an XPM, which desktops read too).
install(FILES "${CMAKE_SOURCE_DIR}/app/copiaventas.xpm" DESTINATION .)

# The desktop entry needs absolute paths, known only at install time.
install(CODE [[
  set(_dir "${CMAKE_INSTALL_PREFIX}")
  if(DEFINED ENV{CV_PREFIJO_PAQUETE})
    set(_dir "$ENV{CV_PREFIJO_PAQUETE}")
  endif()
  file(WRITE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/copiaventas.desktop"
"[Desktop Entry]
Type=Application
Version=1.0
Name=Copiar ventas a espejo
Comment=Copia las ventas de un rango de fechas de Tarvelo a la base espejo
Exec=\"${_dir}/copiaventas\"
Path=${_dir}
Icon=${_dir}/copiaventas.xpm
Terminal=false
Categories=Office;Finance;
")
  message(STATUS "Installing: $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/copiaventas.desktop")
]])

# The tarball unpacks to a folder "copiaventas"; its desktop entry points
# to the default folder (/opt/copiaventas).
set(CPACK_PACKAGE_NAME "copiaventas")
set(CPACK_PACKAGE_VENDOR "copiaventas")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Copia las ventas de Tarvelo a una base espejo")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_GENERATOR "TGZ")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX "/copiaventas")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PaqueteCPack.cmake")
set(CPACK_CV_PREFIJO_DEFECTO "/opt/copiaventas")
include(CPack)
