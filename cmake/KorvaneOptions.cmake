# Shared build policy of every Korvane target.
add_library(korvane_options INTERFACE)
target_compile_features(korvane_options INTERFACE cxx_std_20)
target_compile_options(korvane_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
target_compile_definitions(korvane_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_FOREACH
  QT_NO_KEYWORDS)
if(KORVANE_SANITIZE OR KORVANE_FUZZ)
  set(_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(korvane_options INTERFACE ${_sanitizers})
  target_link_options(korvane_options INTERFACE ${_sanitizers})
endif()
if(KORVANE_FUZZ)
  # Coverage for libFuzzer in every library the fuzz targets link.
  target_compile_options(korvane_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# One library per side of the widget boundary. Sources are picked up per
# subsystem folder, so adding a unit needs no edit here.
function(korvane_collect_sources out_var dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       "${dir}/*.cpp" "${dir}/*.h" "${dir}/*.ui")
  set(${out_var} ${_srcs} PARENT_SCOPE)
endfunction()

# With sources found by globbing, moc does not notice a newly added header
# (its dependency file only lists headers it has seen). When a target's list
# of sources changes, drop its autogen stamp so moc runs again.
function(korvane_refresh_autogen target sources)
  string(SHA1 _hash "${sources}")
  set(_stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.sha1")
  set(_old "")
  if(EXISTS "${_stamp}")
    file(READ "${_stamp}" _old)
  endif()
  if(NOT _old STREQUAL _hash)
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    file(WRITE "${_stamp}" "${_hash}")
  endif()
endfunction()
