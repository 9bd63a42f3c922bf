// "CViewContainer": a view that holds other views, with a background colour.

#include "vstgui/lib/cviewcontainer.h"
#include "vstgui/uidescription/viewcreator/standardcreators.h"
#include "vstgui/uidescription/viewcreator/tableviewcreator.h"

namespace VSTGUI {
namespace UIViewCreator {

namespace {

const std::vector<AttributeRow<CViewContainer>> rows = {
    colorRow<CViewContainer> (
        kAttrBackgroundColor, [] (CViewContainer& v, const CColor& c) { v.setBackgroundColor (c); },
        [] (const CViewContainer& v) { return v.getBackgroundColor (); }),
};

CView* makeView () { return new CViewContainer (CRect (0., 0., 100., 100.)); }

} // namespace

const IViewCreator& viewContainerCreator ()
{
    static const TableViewCreator<CViewContainer> creator ("CViewContainer", "CView", makeView, rows);
    return creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI
