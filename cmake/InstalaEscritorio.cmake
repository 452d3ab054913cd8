# Install step, after the program's files: the desktop entry, which needs
# absolute paths known only now; for the Debian package also the themed
# icons, the documents, the copyright file and the links of the settings
# file and the key file into /var/lib/copiaventas.
# From Instalacion.cmake: CV_CARPETA (the folder under the prefix), CV_FUENTE.

set(_prefijo "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
# Where the folder lies once installed: for a package, not the staging folder.
set(_carpeta "${CMAKE_INSTALL_PREFIX}/${CV_CARPETA}")
if(DEFINED ENV{CV_PREFIJO_PAQUETE} AND NOT "$ENV{CV_PREFIJO_PAQUETE}" STREQUAL "")
  set(_carpeta "$ENV{CV_PREFIJO_PAQUETE}")
endif()
cmake_path(NORMAL_PATH _carpeta)
string(REGEX REPLACE "/$" "" _carpeta "${_carpeta}")

function(cv_escribe ruta texto)
  file(WRITE "${ruta}" "${texto}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${ruta}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
  message(STATUS "Installing: ${ruta}")
endfunction()

set(_entrada "[Desktop Entry]
Type=Application
Version=1.0
Name=Copiar ventas a espejo
Comment=Copia las ventas de un rango de fechas de Tarvelo a la base espejo
Keywords=Tarvelo;ventas;espejo;MySQL;MariaDB;
Exec=@EXEC@
Path=${_carpeta}
Icon=@ICONO@
Terminal=false
Categories=Office;Finance;
")

if(NOT "$ENV{CV_PAQUETE}" STREQUAL "DEB")
  string(REPLACE "@EXEC@" "\"${_carpeta}/copiaventas\"" _entrada "${_entrada}")
  string(REPLACE "@ICONO@" "${_carpeta}/copiaventas.xpm" _entrada "${_entrada}")
  cv_escribe("${_prefijo}/${CV_CARPETA}/copiaventas.desktop" "${_entrada}")
  return()
endif()

string(REPLACE "@EXEC@" "${_carpeta}/copiaventas" _entrada "${_entrada}")
string(REPLACE "@ICONO@" "copiaventas" _entrada "${_entrada}")
cv_escribe("${_prefijo}/share/applications/copiaventas.desktop" "${_entrada}")

foreach(t 16 22 24 32 48 64 128 256)
  file(INSTALL "${CV_FUENTE}/app/iconos/copiaventas-${t}.png"
    DESTINATION "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/${t}x${t}/apps"
    RENAME copiaventas.png)
endforeach()
file(INSTALL "${CV_FUENTE}/app/iconos/copiaventas.svg"
  DESTINATION "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/scalable/apps")

set(_doc "${CMAKE_INSTALL_PREFIX}/share/doc/copiaventas")
file(INSTALL "${CV_FUENTE}/README.md" "${CV_FUENTE}/cmake/debian/copyright" DESTINATION "${_doc}")
# A native package's changelog, compressed as Debian wants it (gzip -9n:
# no name or time inside, so the same source gives the same package).
execute_process(COMMAND gzip -9nc "${CV_FUENTE}/cmake/debian/changelog"
  OUTPUT_FILE "${_prefijo}/share/doc/copiaventas/changelog.gz" COMMAND_ERROR_IS_FATAL ANY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_prefijo}/share/doc/copiaventas/changelog.gz")
# The README's links go to docs/.
file(INSTALL "${CV_FUENTE}/docs/operador.md" "${CV_FUENTE}/docs/componentes.md" "${CV_FUENTE}/docs/ventana.png"
  DESTINATION "${_doc}/docs")

# The settings file and the key file stay beside the program, as links
# into a folder the operators' group may write; the folder itself belongs
# to root, so no operator can change the program or put a library beside it.
string(REGEX REPLACE "/usr$" "" _raiz "${_prefijo}")
file(MAKE_DIRECTORY "${_raiz}/var/lib/copiaventas")
foreach(f copiaventas.ini mktv5.key)
  file(CREATE_LINK "/var/lib/copiaventas/${f}" "${_prefijo}/${CV_CARPETA}/${f}" SYMBOLIC)
  message(STATUS "Installing: ${_prefijo}/${CV_CARPETA}/${f} -> /var/lib/copiaventas/${f}")
endforeach()
