# The filter module: libtgafilter.so natively, tgafilter.dll on win32. Only
# the four entry points are visible; everything else stays inside.
file(GLOB TGAFILTER_SOURCES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/filter/*.cpp
     ${PROJECT_SOURCE_DIR}/support/*.cpp
     ${PROJECT_SOURCE_DIR}/tga/*.cpp)

# The loader's notifications come from Windows itself, elsewhere from a stand-in.
list(REMOVE_ITEM TGAFILTER_SOURCES ${PROJECT_SOURCE_DIR}/filter/posix_loader.cpp)
if(WIN32)
  list(APPEND TGAFILTER_SOURCES ${PROJECT_SOURCE_DIR}/platform/win32.cpp
       ${PROJECT_SOURCE_DIR}/filter/tgafilter.def ${PROJECT_SOURCE_DIR}/filter/version.rc)
else()
  list(APPEND TGAFILTER_SOURCES ${PROJECT_SOURCE_DIR}/platform/posix.cpp
       ${PROJECT_SOURCE_DIR}/filter/posix_loader.cpp)
endif()

add_library(tgafilter SHARED ${TGAFILTER_SOURCES})
target_include_directories(tgafilter PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(tgafilter PRIVATE tgafilter_headers project_warnings)
target_compile_options(tgafilter PRIVATE -fno-exceptions -fno-rtti)
set_target_properties(tgafilter PROPERTIES CXX_VISIBILITY_PRESET hidden
                                           VISIBILITY_INLINES_HIDDEN ON)

if(WIN32)
  # The kernel's services are imported by ordinal only, through an import
  # library made from kernel/imgkernel.def rather than the stand-in's own.
  set(KERNEL_ORDINALS_LIB ${CMAKE_BINARY_DIR}/lib/libimgkernel_ordinals.a)
  add_custom_command(
    OUTPUT ${KERNEL_ORDINALS_LIB}
    COMMAND ${CMAKE_DLLTOOL} -d ${PROJECT_SOURCE_DIR}/kernel/imgkernel.def -l ${KERNEL_ORDINALS_LIB}
    DEPENDS ${PROJECT_SOURCE_DIR}/kernel/imgkernel.def
    COMMENT "Import library of the imaging kernel, by ordinal")
  add_custom_target(imgkernel_ordinals DEPENDS ${KERNEL_ORDINALS_LIB})
  add_dependencies(tgafilter imgkernel_ordinals imgkernel)
  target_link_libraries(tgafilter PRIVATE ${KERNEL_ORDINALS_LIB} user32 kernel32)
  set_target_properties(tgafilter PROPERTIES PREFIX "" IMPORT_PREFIX "lib")
else()
  target_link_libraries(tgafilter PRIVATE imgkernel)
  target_link_options(tgafilter PRIVATE
                      -Wl,--version-script=${PROJECT_SOURCE_DIR}/filter/exports.map)
  # Sanitizer runtimes live in the executable, so only a plain build can
  # insist that the module resolves every symbol at link time.
  if(NOT TGAFILTER_SANITIZE)
    target_link_options(tgafilter PRIVATE -Wl,--no-undefined)
  endif()
  # libtgafilter.so.1.0.0 behind the usual links: the file name carries the
  # version a host reports, as the version resource does on Windows.
  set_target_properties(tgafilter PROPERTIES BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN"
                                             VERSION ${PROJECT_VERSION}
                                             SOVERSION ${PROJECT_VERSION_MAJOR}
                                             LINK_DEPENDS ${PROJECT_SOURCE_DIR}/filter/exports.map)
endif()
