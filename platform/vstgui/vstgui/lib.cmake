# Sources of vstgui/lib (views, controls, drawing, the cairo backend).
target_sources(vstgui PRIVATE
)
