# Read by cpack: the packaged desktop entry points to the default folder.
set(ENV{CV_PREFIJO_PAQUETE} "${CPACK_CV_PREFIJO_DEFECTO}")
