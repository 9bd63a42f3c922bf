/*
 * Builds a UINode tree from description text with Expat. parseXMLNodes checks the size cap, hands
 * Expat a ReadState as user data and parses the whole text in one call. startElement attaches each
 * new node to the innermost open element and pushes it, and endElement pops it, so the open stack
 * follows the nesting. A document type declaration or a crossed limit records the first error with
 * its line and stops the parser, and any recorded error yields nullptr.
 */
#include "vstgui/uidescription/detail/uinode.h"

#include <expat.h>

namespace VSTGUI {
namespace detail {

namespace {

struct ReadState
{
    XML_Parser parser {nullptr};
    std::unique_ptr<UINode> root;
    // These raw pointers point into nodes owned by root or by their parents' children, so they are
    // valid while root lives.
    std::vector<UINode*> open; ///< the elements not yet closed, innermost last
    size_t elementCount {0};
    std::string error;

    // Only the first message is kept; callbacks that Expat still delivers see the error and return
    // at once.
    void fail (const std::string& message)
    {
        if (error.empty ())
            error = message + " (line " + std::to_string (XML_GetCurrentLineNumber (parser)) + ")";
        XML_StopParser (parser, XML_FALSE);
    }
};

void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
{
    auto& state = *static_cast<ReadState*> (userData);
    if (!state.error.empty ())
        return;
    // The check comes before the push: with 63 elements open a 64th is accepted, and a 65th fails.
    if (state.open.size () >= kMaxNestingDepth)
        return state.fail ("elements nested deeper than " + std::to_string (kMaxNestingDepth) + " levels");
    // The count is raised before the check, so the 100001st element fails.
    if (++state.elementCount > kMaxElementCount)
        return state.fail ("more than " + std::to_string (kMaxElementCount) + " elements");

    auto node = std::make_unique<UINode> ();
    node->name = name;
    node->attributes = UIAttributes (attributes);
    node->line = XML_GetCurrentLineNumber (state.parser);
    UINode* raw = node.get ();
    if (state.open.empty ())
        state.root = std::move (node);
    else
        state.open.back ()->children.push_back (std::move (node));
    state.open.push_back (raw);
}

void XMLCALL endElement (void* userData, const XML_Char*)
{
    auto& state = *static_cast<ReadState*> (userData);
    if (!state.open.empty ())
        state.open.pop_back ();
}

void XMLCALL startDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    static_cast<ReadState*> (userData)->fail ("document type declarations are not accepted");
}

} // namespace

std::unique_ptr<UINode> parseXMLNodes (const std::string& text, std::string& errorMessage)
{
    if (text.size () > kMaxDescriptionBytes)
    {
        errorMessage = "description larger than " + std::to_string (kMaxDescriptionBytes) + " bytes";
        return nullptr;
    }
    ReadState state;
    state.parser = XML_ParserCreate ("UTF-8");
    if (!state.parser)
    {
        errorMessage = "cannot create the XML parser";
        return nullptr;
    }
    XML_SetUserData (state.parser, &state);
    XML_SetElementHandler (state.parser, startElement, endElement);
    XML_SetStartDoctypeDeclHandler (state.parser, startDoctype);

    // The 16 MiB cap checked above keeps the size within int range for this cast.
    const auto status = XML_Parse (state.parser, text.data (), static_cast<int> (text.size ()), XML_TRUE);
    // A stop from fail also makes XML_Parse report failure, so this keeps the recorded message
    // instead of Expat's.
    if (status != XML_STATUS_OK && state.error.empty ())
        state.error = std::string ("XML error: ") + XML_ErrorString (XML_GetErrorCode (state.parser)) + " (line " +
                      std::to_string (XML_GetCurrentLineNumber (state.parser)) + ")";
    XML_ParserFree (state.parser);

    if (!state.error.empty ())
    {
        errorMessage = state.error;
        return nullptr;
    }
    if (!state.root)
    {
        errorMessage = "XML error: no element found";
        return nullptr;
    }
    return std::move (state.root);
}

} // namespace detail
} // namespace VSTGUI
