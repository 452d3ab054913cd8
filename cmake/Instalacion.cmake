# Installation: one application folder. The program, its component library
# and the platform library lie side by side (RPATH $ORIGIN), and the
# settings file and the key file are used beside them at run time.
#   cmake --install build --prefix DIR      everything in DIR, which the
#                                           operator must be able to write
#   cd build && cpack                       a .tar.gz of that folder
#   cd build && cpack -G DEB                the Debian package: the folder is
#       /usr/lib/copiaventas, root's; the settings file and the key file there
#       are links into /var/lib/copiaventas, which the group copiaventas writes
# Packages hold stripped binaries; configure them as Release (the default).

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/opt/copiaventas" CACHE PATH "Carpeta de la aplicación" FORCE)
endif()
set(COPIAVENTAS_MANTENEDOR "Seed 52623578 maintainers <maintainers@users.noreply.c-seed-52623578.example>"
  CACHE STRING "Mantenedor del paquete Debian (Nombre <correo>)")

# The folder is chosen when installing, not when configuring, so that one
# build gives both packages: PaqueteCPack.cmake sets CV_PAQUETE=DEB for the
# Debian package; otherwise the folder is the prefix itself.
install(CODE [[
  if("$ENV{CV_PAQUETE}" STREQUAL "DEB")
    set(CV_CARPETA "lib/copiaventas")
  else()
    set(CV_CARPETA ".")
  endif()
]])
install(CODE "set(CV_FUENTE \"${CMAKE_SOURCE_DIR}\")")

install(TARGETS copiaventas mktv5 plataforma
  RUNTIME DESTINATION "\${CV_CARPETA}"
  LIBRARY DESTINATION "\${CV_CARPETA}")
# The window's own icon (an XPM, which desktops read too).
install(FILES "${CMAKE_SOURCE_DIR}/app/copiaventas.xpm" DESTINATION "\${CV_CARPETA}")
# The desktop entry, and for the Debian package its icons, documents and links.
install(SCRIPT "${CMAKE_CURRENT_LIST_DIR}/InstalaEscritorio.cmake")

set(CPACK_PACKAGE_NAME "copiaventas")
set(CPACK_PACKAGE_VENDOR "copiaventas")
set(CPACK_PACKAGE_CONTACT "${COPIAVENTAS_MANTENEDOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Copia las ventas de Tarvelo a una base espejo")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_GENERATOR "TGZ")
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PaqueteCPack.cmake")
# The tarball unpacks to a folder "copiaventas"; its desktop entry points
# to the default folder (/opt/copiaventas).
set(CPACK_CV_PREFIJO_DEFECTO "/opt/copiaventas")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; cpack indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Una ventana, en español, que copia de la base de datos MySQL o MariaDB
de un punto de venta Tarvelo a una segunda base, el espejo, los tickets de
un rango de fechas, sus renglones y los movimientos de almacén a los que
apuntan esos renglones. Solo añade lo que le falta al espejo y nunca
escribe en la base del punto de venta.

Quien lo use debe pertenecer al grupo copiaventas.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not say: a font for the window, and adduser for
# the maintainer scripts' group.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-liberation2 | fonts-noto-core, adduser")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  "${CMAKE_CURRENT_LIST_DIR}/debian/postinst;${CMAKE_CURRENT_LIST_DIR}/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
