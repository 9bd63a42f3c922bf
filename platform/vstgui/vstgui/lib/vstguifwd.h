/*
 * Forward-declares the GUI layer's classes and event structs, so a header can name pointers and
 * references to them without their definitions; CFontRef is a plain CFontDesc pointer, and the
 * alias by itself takes no reference.
 */
#pragma once
// Forward declarations of the GUI layer's classes.

#include "vstgui/lib/vstguibase.h"

namespace VSTGUI {

struct CPoint;
struct CRect;
struct CColor;
class CButtonState;
class CGraphicsTransform;
class CLineStyle;
class CDrawMode;
class UTF8String;
class CBitmap;
class CFontDesc;
class CGraphicsPath;
class CDrawContext;
class CView;
class CViewContainer;
class CFrame;
class CControl;
class CParamDisplay;
class CTextLabel;
class CTextEdit;
class COnOffButton;
class CCheckBox;
class COptionMenu;
class CMenuItem;
class CVSTGUITimer;
class IControlListener;
class IViewListener;
class IPlatformFrame;
class IPlatformBitmap;
class VSTGUIEditorInterface;
class InlineTextEdit;

struct Event;
struct ModifierEvent;
struct MouseWheelEvent;
struct KeyboardEvent;

using CFontRef = CFontDesc*;

} // namespace VSTGUI
