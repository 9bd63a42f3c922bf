# The plug-in module "Velmora EQ.so", packaged as the Linux VST3 bundle
#   <build>/VST3/Velmora EQ.vst3/Contents/<arch>-linux/Velmora EQ.so
#   <build>/VST3/Velmora EQ.vst3/Contents/Resources/   (the UI description and its images)
# Its own glue lives in module/: the factory, the one place that registers both classes, above
# the processor and the controller, which meet only through messages. The module entry and exit
# come from platform/vst3.
# It exports exactly GetPluginFactory, ModuleEntry and ModuleExit; a version script makes every
# other symbol local, so no C++ runtime or SDK symbol leaks into the host's namespace.
# `cmake --install` copies the bundle into VMEQ_VST3_INSTALL_DIR (default ~/.vst3).
#
# No moduleinfo.json is written: it is optional, Linux hosts (Ardour among them) read the
# factory itself, and a file that disagreed with the factory would be worse than none.

set(VMEQ_BUNDLE_NAME "Velmora EQ")
set(VMEQ_BUNDLE_DIR "${CMAKE_BINARY_DIR}/VST3/${VMEQ_BUNDLE_NAME}.vst3")
set(VMEQ_BUNDLE_ARCH "${CMAKE_SYSTEM_PROCESSOR}-linux")
set(VMEQ_VST3_INSTALL_DIR "$ENV{HOME}/.vst3" CACHE PATH "Where cmake --install puts the bundle")

if(TARGET processor AND TARGET controller AND EXISTS "${PROJECT_SOURCE_DIR}/module/factory.cpp")
  set(_exports "${CMAKE_BINARY_DIR}/vmeq_module_exports.map")
  file(WRITE "${_exports}"
    "{\n  global:\n    GetPluginFactory;\n    ModuleEntry;\n    ModuleExit;\n  local:\n    *;\n};\n")

  add_library(vmeq_module MODULE "${PROJECT_SOURCE_DIR}/module/factory.cpp")
  set_target_properties(vmeq_module PROPERTIES
    OUTPUT_NAME "${VMEQ_BUNDLE_NAME}"
    PREFIX ""
    SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY "${VMEQ_BUNDLE_DIR}/Contents/${VMEQ_BUNDLE_ARCH}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS "${_exports}")
  target_compile_options(vmeq_module PRIVATE ${VMEQ_WARNINGS})
  target_link_libraries(vmeq_module PRIVATE processor controller vst3_platform)
  if(TARGET vstgui)
    target_link_libraries(vmeq_module PRIVATE vstgui)
  endif()
  # The entry points live in the vst3_platform archive; nothing in the module calls them, so
  # the linker is told to take them.
  target_link_options(vmeq_module PRIVATE
    "LINKER:--version-script=${_exports}"
    "LINKER:--undefined=ModuleEntry"
    "LINKER:--undefined=ModuleExit")
  if(NOT VMEQ_SANITIZE)
    # Every symbol the module needs is resolved at link time (the sanitizer runtime is not).
    target_link_options(vmeq_module PRIVATE "LINKER:--no-undefined")
  endif()

  # Resources: everything in resources/ (the UI description and its images), refreshed on
  # every build so that an edited UI description reaches the bundle without relinking.
  file(GLOB_RECURSE _resources CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}/resources"
    "${PROJECT_SOURCE_DIR}/resources/*")
  set(_copy_resources ${CMAKE_COMMAND} -E make_directory "${VMEQ_BUNDLE_DIR}/Contents/Resources")
  foreach(_resource IN LISTS _resources)
    get_filename_component(_subdir "${_resource}" DIRECTORY)
    list(APPEND _copy_resources
      COMMAND ${CMAKE_COMMAND} -E make_directory "${VMEQ_BUNDLE_DIR}/Contents/Resources/${_subdir}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${PROJECT_SOURCE_DIR}/resources/${_resource}"
              "${VMEQ_BUNDLE_DIR}/Contents/Resources/${_resource}")
  endforeach()
  add_custom_target(vmeq_bundle_resources ALL ${_copy_resources} VERBATIM)
  add_dependencies(vmeq_module vmeq_bundle_resources)

  install(DIRECTORY "${VMEQ_BUNDLE_DIR}" DESTINATION "${VMEQ_VST3_INSTALL_DIR}" USE_SOURCE_PERMISSIONS)

  # For tests and tools: where the built bundle and its .so are.
  set(VMEQ_BUNDLE_PATH "${VMEQ_BUNDLE_DIR}" CACHE INTERNAL "The built VST3 bundle")
  set(VMEQ_MODULE_PATH "${VMEQ_BUNDLE_DIR}/Contents/${VMEQ_BUNDLE_ARCH}/${VMEQ_BUNDLE_NAME}.so"
      CACHE INTERNAL "The built plug-in module")
endif()
