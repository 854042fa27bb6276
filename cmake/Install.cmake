# cmake --install: the tool in bin/, the module and the stand-in imaging
# kernel in lib/ (bin/ for the DLLs), the headers a host includes in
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

# The headers sit side by side once installed, so their includes of the
# records header name it as a sibling.
set(TGAFILTER_PUBLIC_HEADERS filter/records.h filter/tga_format.h kernel/kernel.h
    host/imgkernel/imgkernel_controls.h)
set(public_header_dir ${CMAKE_BINARY_DIR}/include/tgafilter)
foreach(header ${TGAFILTER_PUBLIC_HEADERS})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${header})
  file(READ ${PROJECT_SOURCE_DIR}/${header} text)
  string(REPLACE "#include \"filter/records.h\"" "#include \"records.h\"" text "${text}")
  get_filename_component(name ${header} NAME)
  file(GENERATE OUTPUT ${public_header_dir}/${name} CONTENT "${text}")
  install(FILES ${public_header_dir}/${name} DESTINATION ${TGAFILTER_INSTALL_INCLUDE_DIR}/tgafilter)
endforeach()

if(WIN32)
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
