#pragma once
// Ownership of a sub-controller by the view of the element that named it.

#include "vstgui/lib/vstguifwd.h"

namespace VSTGUI {

class IController;

namespace detail {

/// [UI thread] The view takes ownership of controller: when the view's last reference goes, its
/// child views go first (so nothing in its scope outlives the controller), then the controller
/// is deleted. getViewController finds it until then.
void attachSubController (CView* view, IController* controller);

} // namespace detail
} // namespace VSTGUI
