#pragma once

// A look at an XML file's start tags before a parser reads it: libxml2
// (2.9) checks an element's attributes for repeats pair by pair, so one
// element with 200,000 attributes costs seconds before any callback of ours
// runs. A linear count of each tag's attributes lets a reader refuse such a
// file first.

#include <cstddef>
#include <string_view>

namespace brixo::formats {

// The byte offset of the first start tag with more than `most` attributes
// (quoted values), or npos. Comments, CDATA sections, processing
// instructions and the document type declaration (with its internal subset)
// are stepped over as a parser steps over them.
size_t firstTagWithMoreAttributes(std::string_view xml, size_t most);

} // namespace brixo::formats
