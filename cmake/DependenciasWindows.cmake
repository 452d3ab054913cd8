# The libraries of the Windows build, built for it by scripts/windows into
# COPIAVENTAS_DEPS_WINDOWS. They get the names pkg-config gives them on
# Linux, so every folder links them alike on both targets.
if(NOT COPIAVENTAS_DEPS_WINDOWS)
  message(FATAL_ERROR "Falta COPIAVENTAS_DEPS_WINDOWS: compile con scripts/windows.")
endif()

# MariaDB Connector/C: no .pc file; a DLL and its import library.
find_path(MARIADB_INCLUDE mysql.h PATH_SUFFIXES mariadb REQUIRED)
find_library(MARIADB_IMPORTACION NAMES liblibmariadb.dll.a PATH_SUFFIXES mariadb REQUIRED)
get_filename_component(MARIADB_CARPETA ${MARIADB_IMPORTACION} DIRECTORY)
set(MARIADB_DLL ${MARIADB_CARPETA}/libmariadb.dll)
add_library(PkgConfig::MARIADB SHARED IMPORTED GLOBAL)
set_target_properties(PkgConfig::MARIADB PROPERTIES
  IMPORTED_IMPLIB ${MARIADB_IMPORTACION}
  IMPORTED_LOCATION ${MARIADB_DLL}
  INTERFACE_INCLUDE_DIRECTORIES ${MARIADB_INCLUDE})

# libsodium, linked in statically.
find_path(SODIUM_INCLUDE sodium.h REQUIRED)
find_library(SODIUM_ESTATICA NAMES libsodium.a REQUIRED)
add_library(PkgConfig::SODIUM STATIC IMPORTED GLOBAL)
set_target_properties(PkgConfig::SODIUM PROPERTIES
  IMPORTED_LOCATION ${SODIUM_ESTATICA}
  INTERFACE_INCLUDE_DIRECTORIES ${SODIUM_INCLUDE}
  INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC
  INTERFACE_LINK_LIBRARIES advapi32)

# The DLLs the programs need at run time go beside them, as they will be
# once installed: the connector and the compiler's own run-time libraries.
set(COPIAVENTAS_DLLS_WINDOWS ${MARIADB_DLL})
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE ruta OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${ruta}" OR NOT EXISTS "${ruta}")
    message(FATAL_ERROR "No se encuentra ${dll} del compilador MinGW-w64.")
  endif()
  list(APPEND COPIAVENTAS_DLLS_WINDOWS ${ruta})
endforeach()
file(COPY ${COPIAVENTAS_DLLS_WINDOWS} DESTINATION ${CMAKE_BINARY_DIR}/bin)

# ctest runs the Windows programs under Wine, in a prefix of this build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR
  ${CMAKE_SOURCE_DIR}/scripts/wine-prueba ${CMAKE_BINARY_DIR}/wineprefix)
