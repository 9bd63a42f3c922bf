#pragma once
// Names of the standard view classes and of their UI-description attributes.
//
// Each translation unit gets its own copies, built during its static initialisation before any
// object defined after this include; so a creator that registers itself from a static object may
// use these names safely, whatever the order in which translation units start.

#include <string>

namespace VSTGUI {
namespace UIViewCreator {

// View class names
static const std::string kCView = "CView";
static const std::string kCViewContainer = "CViewContainer";
static const std::string kCControl = "CControl";
static const std::string kCParamDisplay = "CParamDisplay";
static const std::string kCTextLabel = "CTextLabel";
static const std::string kCTextEdit = "CTextEdit";
static const std::string kCOnOffButton = "COnOffButton";
static const std::string kCCheckBox = "CCheckBox";
static const std::string kCOptionMenu = "COptionMenu";
static const std::string kCKnob = "CKnob";

// Shared
static const std::string kAttrClass = "class";
static const std::string kAttrTitle = "title";
static const std::string kAttrFont = "font";
static const std::string kAttrFontColor = "font-color";
static const std::string kAttrFrameColor = "frame-color";
static const std::string kAttrTextAlignment = "text-alignment";
static const std::string kAttrRoundRectRadius = "round-rect-radius";
static const std::string kAttrFrameWidth = "frame-width";
static const std::string kAttrZoomFactor = "zoom-factor";

// CView
static const std::string kAttrOrigin = "origin";
static const std::string kAttrSize = "size";
static const std::string kAttrOpacity = "opacity";
static const std::string kAttrTransparent = "transparent";
static const std::string kAttrMouseEnabled = "mouse-enabled";
static const std::string kAttrWantsFocus = "wants-focus";
static const std::string kAttrBitmap = "bitmap";
static const std::string kAttrDisabledBitmap = "disabled-bitmap";
static const std::string kAttrAutosize = "autosize";
static const std::string kAttrTooltip = "tooltip";
static const std::string kAttrCustomViewName = "custom-view-name";
static const std::string kAttrSubController = "sub-controller";
static const std::string kAttrUIDescLabel = "uidesc-label";

// CViewContainer
static const std::string kAttrBackgroundColor = "background-color";
static const std::string kAttrBackgroundColorDrawStyle = "background-color-draw-style";

// CControl
static const std::string kAttrControlTag = "control-tag";
static const std::string kAttrDefaultValue = "default-value";
static const std::string kAttrMinValue = "min-value";
static const std::string kAttrMaxValue = "max-value";
static const std::string kAttrWheelIncValue = "wheel-inc-value";
static const std::string kAttrBackgroundOffset = "background-offset";

// CParamDisplay
static const std::string kAttrBackColor = "back-color";
static const std::string kAttrShadowColor = "shadow-color";
static const std::string kAttrTextInset = "text-inset";
static const std::string kAttrTextShadowOffset = "text-shadow-offset";
static const std::string kAttrValuePrecision = "value-precision";
static const std::string kAttrFontAntialias = "font-antialias";
static const std::string kAttrStyle3DIn = "style-3D-in";
static const std::string kAttrStyle3DOut = "style-3D-out";
static const std::string kAttrStyleNoFrame = "style-no-frame";
static const std::string kAttrStyleNoText = "style-no-text";
static const std::string kAttrStyleNoDraw = "style-no-draw";
static const std::string kAttrStyleShadowText = "style-shadow-text";
static const std::string kAttrStyleRoundRect = "style-round-rect";
static const std::string kAttrTextRotation = "text-rotation";

// CTextLabel
static const std::string kAttrTruncateMode = "truncate-mode";

// CTextEdit
static const std::string kAttrSecureStyle = "secure-style";
static const std::string kAttrImmediateTextChange = "immediate-text-change";
static const std::string kAttrStyleDoubleClick = "style-doubleclick";
static const std::string kAttrPlaceholderTitle = "placeholder-title";

// COnOffButton (the switch drawn without a bitmap)
static const std::string kAttrOnColor = "on-color";
static const std::string kAttrOffColor = "off-color";

// CCheckBox
static const std::string kAttrBoxFrameColor = "boxframe-color";
static const std::string kAttrBoxFillColor = "boxfill-color";
static const std::string kAttrCheckMarkColor = "checkmark-color";
static const std::string kAttrDrawCrossBox = "draw-crossbox";
static const std::string kAttrAutosizeToFit = "autosize-to-fit";

// CKnob and the views that share its geometry; angles are degrees in the file
static const std::string kAttrAngleStart = "angle-start";
static const std::string kAttrAngleRange = "angle-range";
static const std::string kAttrValueInset = "value-inset";

} // namespace UIViewCreator
} // namespace VSTGUI
