#pragma once
// The element tree of a parsed UI description, and the XML reader that builds it with Expat.

#include "vstgui/uidescription/uiattributes.h"
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {
namespace detail {

struct UINode
{
    std::string name;
    UIAttributes attributes;
    std::vector<std::unique_ptr<UINode>> children;
    unsigned long line {0}; ///< where the element starts in the text (1-based)
};

/// Limits that keep a hostile or broken file from exhausting the stack or the memory.
constexpr size_t kMaxDescriptionBytes = 16u * 1024u * 1024u;
constexpr size_t kMaxNestingDepth = 64; ///< elements inside each other, the root included
constexpr size_t kMaxElementCount = 100000;

/// Reads XML text into a tree. Document type declarations (and so entities) are refused.
/// On failure answers nullptr and a message with the line.
std::unique_ptr<UINode> parseXMLNodes (const std::string& text, std::string& errorMessage);

} // namespace detail
} // namespace VSTGUI
