# Sources of vstgui/uidescription (attributes, view factory and creators, the .uidesc reader).
target_sources(vstgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/uidescription/uiattributes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uidescription/uiviewfactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uidescription/uiviewcreator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uidescription/uidescription.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uidescription/subcontrollerowner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uidescription/detail/xmlnodeparser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uidescription/viewcreator/cviewcreator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uidescription/viewcreator/cviewcontainercreator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uidescription/viewcreator/ccontrolcreator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uidescription/viewcreator/cparamdisplaycreator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uidescription/viewcreator/ctextlabelcreator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uidescription/viewcreator/cbuttonscreator.cpp
)
