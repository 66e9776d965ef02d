# What a Windows program of this project carries: a version resource
# (packaging/windows/version.rc.in) and PE headers that name the oldest
# Windows it runs on, and no link time stamp, so that two builds of one
# commit give the same bytes.
#   windows_program(TARGET DESCRIPTION)
function(windows_program target description)
  set(VERSION_FILE_NAME ${target}.exe)
  set(VERSION_INTERNAL_NAME ${target})
  set(VERSION_DESCRIPTION "${description}")
  string(REPLACE "." "," VERSION_NUMBERS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in ${resource} @ONLY)
  target_sources(${target} PRIVATE ${resource})
  # Windows Vista (NT 6.0): the newest call in either import table is
  # GetTickCount64, which came with it; the linker's default (5.2) would
  # claim Windows XP, where the programs would not start.
  target_link_options(${target} PRIVATE -Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,0
                      -Wl,--major-os-version,6 -Wl,--minor-os-version,0 -Wl,--no-insert-timestamp
                      -Wl,--major-image-version,${PROJECT_VERSION_MAJOR} -Wl,--minor-image-version,${PROJECT_VERSION_MINOR})
endfunction()
