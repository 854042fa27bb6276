# cmake --install: the tool in bin/, the module and the stand-in imaging
# kernel in lib/ (bin/ for the DLLs, with their import libraries and .def
# files in lib/), the headers a host includes in
# include/tgafilter/, and a package config for find_package(tgafilter).
# The tool finds the module at ../lib from its own folder, so the folders
# are fixed rather than taken from GNUInstallDirs.
include(CMakePackageConfigHelpers)

set(TGAFILTER_INSTALL_INCLUDE_DIR include)
set(TGAFILTER_INSTALL_CONFIG_DIR lib/cmake/tgafilter)

install(TARGETS tgafilter imgkernel RUNTIME DESTINATION bin LIBRARY DESTINATION lib
        ARCHIVE DESTINATION lib)
if(TARGET tgatool)
  install(TARGETS tgatool RUNTIME DESTINATION bin)
endif()

# The public headers, as the tree itself includes them: <tgafilter/...>.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/tgafilter DESTINATION ${TGAFILTER_INSTALL_INCLUDE_DIR})

if(WIN32)
  # The exports of the module and of the kernel, from which MSVC's lib /def:
  # makes import libraries.
  install(FILES ${PROJECT_SOURCE_DIR}/module/filter/tgafilter.def DESTINATION lib)
  install(FILES ${PROJECT_SOURCE_DIR}/imgkernel/imgkernel_exports.def DESTINATION lib
          RENAME imgkernel.def)
  set(TGAFILTER_MODULE_FILE bin/tgafilter.dll)
  set(TGAFILTER_KERNEL_FILE bin/imgkernel.dll)
  set(TGAFILTER_KERNEL_IMPORT_FILE lib/libimgkernel.dll.a)
else()
  set(TGAFILTER_MODULE_FILE lib/libtgafilter.so)
  set(TGAFILTER_KERNEL_FILE lib/libimgkernel.so)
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
