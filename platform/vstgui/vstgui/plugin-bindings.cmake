# Sources of vstgui/plugin-bindings (the VST3 editor) and of the X11 platform frame it opens.
target_sources(vstgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/plugin-bindings/vst3editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plugin-bindings/runlooptimers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plugin-bindings/utf16text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lib/platform/linux/x11frame.cpp
)
# The editor is an IPlugView on the SDK's editor view and ticks on the module's run loop. The X11
# frame sends its requests through XCB (libX11-xcb) so that their errors come back to it.
if(NOT X11_X11_xcb_FOUND OR NOT X11_xcb_FOUND)
  message(FATAL_ERROR "libX11-xcb and libxcb are needed (Debian: libx11-xcb-dev, libxcb1-dev, libxcb-shm0-dev)")
endif()
# Its back buffer is shared with the server where it can be (MIT-SHM, libxcb-shm).
pkg_check_modules(XCB_SHM REQUIRED IMPORTED_TARGET xcb-shm)
target_link_libraries(vstgui PUBLIC "$<LINK_GROUP:RESCAN,vst3_platform,vst3sdk>" ${X11_LIBRARIES} X11::X11_xcb X11::xcb
                      PkgConfig::XCB_SHM ${CMAKE_DL_LIBS})
