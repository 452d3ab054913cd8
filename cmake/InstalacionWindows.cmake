# Installation for Windows: one folder with the program, its component
# library, the platform library and every DLL they load; scripts/windows
# packs that folder as an installer (cmake/windows/copiaventas.nsi) and a
# zip. The settings file (copiaventas.ini) and the key file (mktv5.key)
# are written beside them at run time, so the folder must be one the
# operator can write: the installer's default is under %LOCALAPPDATA%.
#   cmake --install build/windows/cmake --prefix DIR
#
# The compiler's run-time DLLs ship beside the program rather than linked
# in: the program and mktv5.dll hand C++ objects and exceptions to each
# other, which needs one shared copy of libstdc++ and libgcc. libsodium is
# static inside mktv5.dll; the connector's authentication plugins are
# inside libmariadb.dll (see scripts/windows).

# The program and the component library join as they are built for
# Windows; the platform library and the DLLs are there already.
foreach(objetivo copiaventas mktv5 plataforma)
  if(TARGET ${objetivo})
    install(FILES $<TARGET_FILE:${objetivo}> DESTINATION .)
  endif()
endforeach()
install(FILES ${COPIAVENTAS_DLLS_WINDOWS} DESTINATION .)
