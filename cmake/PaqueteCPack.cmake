# Read by cpack once per generator: where the packaged folder lies, which
# the install step (InstalaEscritorio.cmake) reads from the environment.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
  set(ENV{CV_PAQUETE} "DEB")
  set(ENV{CV_PREFIJO_PAQUETE} "/usr/lib/copiaventas")
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX "/copiaventas")
  set(ENV{CV_PAQUETE} "")
  set(ENV{CV_PREFIJO_PAQUETE} "${CPACK_CV_PREFIJO_DEFECTO}")
endif()
