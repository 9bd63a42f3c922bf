# Sources of vstgui/lib (views, controls, drawing, the cairo backend).
# The platform-free classes include no cairo header; platform/cairo/ is the only backend.
target_sources(vstgui PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/cbitmap.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/cdrawcontext.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/cfont.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/cframe.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/cgraphicspath.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/cinvalidrectlist.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/clinestyle.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/cview.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/cviewcontainer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/cvstguitimer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/controls/cbuttons.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/controls/ccontrol.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/controls/coptionmenu.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/controls/cparamdisplay.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/controls/ctextedit.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/controls/ctextlabel.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/platform/common/manualtimerfactory.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/platform/cairo/cairobitmap.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/platform/cairo/cairodrawcontext.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/platform/cairo/drawfingerprint.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/platform/cairo/linethinner.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/platform/cairo/monotonefill.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/platform/cairo/polylinestroke.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vstgui/lib/platform/cairo/offscreen.cpp
)

# The off-screen helper frees fontconfig's process-wide caches for leak-checked test programs.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(vstgui PUBLIC PkgConfig::FONTCONFIG)
