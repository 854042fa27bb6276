# CLI11 and nlohmann-json are header-only. The cross build takes their headers
# from the build machine's packages, each linked into a folder of its own, so
# that the rest of /usr/include stays out of the MinGW compiles.
function(tgafilter_header_only_library target header_folder)
  if(TARGET ${target})
    return()
  endif()
  find_path(root ${header_folder} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
            REQUIRED)
  string(MAKE_C_IDENTIFIER ${target} folder_name)
  set(folder ${CMAKE_BINARY_DIR}/header_only/${folder_name})
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${root}/${header_folder} ${folder}/${header_folder} SYMBOLIC)
  unset(root CACHE)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${folder})
endfunction()
