// "CTextLabel" (its text) and "CTextEdit" (typing behaviour) creators.

#include "vstgui/lib/controls/ctextedit.h"
#include "vstgui/lib/controls/ctextlabel.h"
#include "vstgui/uidescription/viewcreator/standardcreators.h"
#include "vstgui/uidescription/viewcreator/tableviewcreator.h"

namespace VSTGUI {
namespace UIViewCreator {

namespace {

// Maps a truncate mode to the word written into a description; any mode other than head or tail,
// kTruncateNone included, prints as "none".
const char* truncateModeName (CTextLabel::TextTruncateMode mode)
{
    switch (mode)
    {
        case CTextLabel::kTruncateHead: return "head";
        case CTextLabel::kTruncateTail: return "tail";
        default: return "none";
    }
}

// Matching is exact and case-sensitive, so "Head", an empty text or any other word gives
// kTruncateNone instead of leaving the label's mode unchanged.
CTextLabel::TextTruncateMode truncateModeFromName (const std::string& text)
{
    if (text == "head")
        return CTextLabel::kTruncateHead;
    if (text == "tail")
        return CTextLabel::kTruncateTail;
    return CTextLabel::kTruncateNone;
}

// TableViewCreator keeps only a reference to this vector, so it has to outlive the static creator
// below; as a namespace-scope const it lasts to program end.
const std::vector<AttributeRow<CTextLabel>> labelRows = {
    stringRow<CTextLabel> (
        kAttrTitle, [] (CTextLabel& v, const std::string& t) { v.setText (t); },
        [] (const CTextLabel& v) { return v.getText ().getString (); }),
    stringRow<CTextLabel> (
        kAttrTruncateMode, [] (CTextLabel& v, const std::string& t) { v.setTextTruncateMode (truncateModeFromName (t)); },
        [] (const CTextLabel& v) { return std::string (truncateModeName (v.getTextTruncateMode ())); }),
};

// The double-click attribute flips one style bit through styleBitRow, while the other rows call
// CTextEdit's own setters and getters.
const std::vector<AttributeRow<CTextEdit>> editRows = {
    boolRow<CTextEdit> (
        kAttrSecureStyle, [] (CTextEdit& v, bool b) { v.setSecureStyle (b); },
        [] (const CTextEdit& v) { return v.getSecureStyle (); }),
    boolRow<CTextEdit> (
        kAttrImmediateTextChange, [] (CTextEdit& v, bool b) { v.setImmediateTextChange (b); },
        [] (const CTextEdit& v) { return v.getImmediateTextChange (); }),
    styleBitRow<CTextEdit> (kAttrStyleDoubleClick, CTextEdit::kDoubleClickStyle),
    stringRow<CTextEdit> (
        kAttrPlaceholderTitle, [] (CTextEdit& v, const std::string& t) { v.setPlaceholderString (t); },
        [] (const CTextEdit& v) { return v.getPlaceholderString ().getString (); }),
};

// Both makers start from a 100 by 20 frame at the origin, which stays until something sets the
// view size.
CView* makeLabel () { return new CTextLabel (CRect (0., 0., 100., 20.)); }
// The edit is made with a null listener and tag -1.
CView* makeEdit () { return new CTextEdit (CRect (0., 0., 100., 20.), nullptr, -1); }

} // namespace

const IViewCreator& textLabelCreator ()
{
    // Built on the first call and kept to program end; both names are string literals, as the
    // constructor requires.
    static const TableViewCreator<CTextLabel> creator ("CTextLabel", "CParamDisplay", makeLabel, labelRows);
    return creator;
}

const IViewCreator& textEditCreator ()
{
    // editRows holds only the typing attributes; the text and truncation rows belong to the
    // creator named "CTextLabel", given here as the base.
    static const TableViewCreator<CTextEdit> creator ("CTextEdit", "CTextLabel", makeEdit, editRows);
    return creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI
