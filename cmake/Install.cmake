# cmake --install: the tool in bin/, the module and the stand-in imaging
# kernel in lib/ (bin/ for the DLLs, with their import libraries and .def
# files in lib/), the headers a host includes in
# include/tgafilter/, a package config for find_package(tgafilter) and a
# pkg-config file, tgafilter.pc.
# The folders are GNUInstallDirs' (lib/x86_64-linux-gnu in Debian's
# packages); the tool finds the module from its own folder through them.
include(CMakePackageConfigHelpers)

set(TGAFILTER_INSTALL_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR})
set(TGAFILTER_INSTALL_LIB_DIR ${CMAKE_INSTALL_LIBDIR})
set(TGAFILTER_INSTALL_CONFIG_DIR ${TGAFILTER_INSTALL_LIB_DIR}/cmake/tgafilter)

install(TARGETS tgafilter imgkernel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${TGAFILTER_INSTALL_LIB_DIR} ARCHIVE DESTINATION ${TGAFILTER_INSTALL_LIB_DIR})
if(TARGET tgatool)
  install(TARGETS tgatool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The public headers, as the tree itself includes them: <tgafilter/...>.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/tgafilter DESTINATION ${TGAFILTER_INSTALL_INCLUDE_DIR})

if(WIN32)
  # The exports of the module and of the kernel, from which MSVC's lib /def:
  # makes import libraries.
  install(FILES ${PROJECT_SOURCE_DIR}/module/filter/tgafilter.def DESTINATION ${TGAFILTER_INSTALL_LIB_DIR})
  install(FILES ${PROJECT_SOURCE_DIR}/imgkernel/imgkernel_exports.def DESTINATION ${TGAFILTER_INSTALL_LIB_DIR}
          RENAME imgkernel.def)
  set(TGAFILTER_MODULE_FILE ${CMAKE_INSTALL_BINDIR}/tgafilter.dll)
  set(TGAFILTER_KERNEL_FILE ${CMAKE_INSTALL_BINDIR}/imgkernel.dll)
  set(TGAFILTER_KERNEL_IMPORT_FILE ${TGAFILTER_INSTALL_LIB_DIR}/libimgkernel.dll.a)
else()
  set(TGAFILTER_MODULE_FILE ${TGAFILTER_INSTALL_LIB_DIR}/libtgafilter.so.${PROJECT_VERSION_MAJOR})
  set(TGAFILTER_KERNEL_FILE ${TGAFILTER_INSTALL_LIB_DIR}/libimgkernel.so)
  set(TGAFILTER_KERNEL_IMPORT_FILE "")
endif()
configure_package_config_file(
  ${PROJECT_SOURCE_DIR}/cmake/tgafilterConfig.cmake.in
  ${CMAKE_BINARY_DIR}/tgafilterConfig.cmake
  INSTALL_DESTINATION ${TGAFILTER_INSTALL_CONFIG_DIR}
  PATH_VARS TGAFILTER_INSTALL_INCLUDE_DIR TGAFILTER_MODULE_FILE TGAFILTER_KERNEL_FILE)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/tgafilterConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/tgafilterConfig.cmake
        ${CMAKE_BINARY_DIR}/tgafilterConfigVersion.cmake
        DESTINATION ${TGAFILTER_INSTALL_CONFIG_DIR})

# pkg-config finds its files relative to the folder the .pc file lies in, so
# the install can move to any prefix, as the CMake package can.
if(NOT WIN32)
  set(TGAFILTER_PC_DIR ${TGAFILTER_INSTALL_LIB_DIR}/pkgconfig)
  file(RELATIVE_PATH TGAFILTER_PC_PREFIX_FROM_PC_DIR /${TGAFILTER_PC_DIR} /)
  string(REGEX REPLACE "/$" "" TGAFILTER_PC_PREFIX_FROM_PC_DIR ${TGAFILTER_PC_PREFIX_FROM_PC_DIR})
  set(TGAFILTER_MODULE_FILE_NAME libtgafilter.so.${PROJECT_VERSION_MAJOR})
  if(CMAKE_DL_LIBS)
    set(TGAFILTER_PC_DL_LIBS -l${CMAKE_DL_LIBS})
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/tgafilter.pc.in ${CMAKE_BINARY_DIR}/tgafilter.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/tgafilter.pc DESTINATION ${TGAFILTER_PC_DIR})
endif()

# The Windows zip (cpack -G ZIP in the win32 build): the install above in
# tgatool-VERSION-win32/, with the licence, the README and the docs.
if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME tgatool-${PROJECT_VERSION}-win32)
  include(CPack)
endif()
