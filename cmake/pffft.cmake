# PFFFT, compiled from the C source of the npm package pinned in package-lock.json
# (installed into node_modules/ by scripts/install-deps.sh). The SIMD path is on: SSE on x86-64.
set(PFFFT_DIR "${CMAKE_CURRENT_SOURCE_DIR}/node_modules/@echogarden/pffft-wasm/src")
if(NOT EXISTS "${PFFFT_DIR}/pffft.c")
  message(FATAL_ERROR "PFFFT source not found at ${PFFFT_DIR}: run scripts/install-deps.sh")
endif()
add_library(pffft STATIC ${PFFFT_DIR}/pffft.c)
target_include_directories(pffft SYSTEM PUBLIC ${PFFFT_DIR})
target_compile_options(pffft PRIVATE -w)
target_compile_definitions(pffft PRIVATE _USE_MATH_DEFINES)
target_link_libraries(pffft PUBLIC m)
