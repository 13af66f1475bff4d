#include "editor/document/formats/xliff.h"
#include "editor/document/formats/xliff_parts.h"
#include "editor/document/formats/xml_start_tags.h"

#include "kevra/core/io_error.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace brixo::formats {

using namespace xliff_parts;

namespace {

// The text entities may add: a multiple of the file's size, and never more
// than a fixed amount.
constexpr size_t kExpansionFactor = 8;
constexpr size_t kMostExpansion = size_t{64} << 20;
// libxml2 compares an element's attributes pair by pair; XLIFF's elements
// have a handful.
constexpr size_t kMostAttributes = 1000;

bool is(const xmlChar* name, const char* what)
{
    return name && std::strcmp(reinterpret_cast<const char*>(name), what) == 0;
}

// The element names we look for, interned in the parser's dictionary as
// the names it passes are: comparing pointers is enough.
struct Names {
    const xmlChar *xliff, *file, *header, *note, *transUnit, *source, *target, *group;

    explicit Names(xmlDictPtr dict)
    {
        auto intern = [dict](const char* name) { return xmlDictLookup(dict, BAD_CAST name, -1); };
        xliff = intern("xliff"), file = intern("file"), header = intern("header"), note = intern("note");
        transUnit = intern("trans-unit"), source = intern("source"), target = intern("target");
        group = intern("group");
    }
};

// What the SAX callbacks gather. They cannot throw through libxml2, so a
// fault is kept in `error` and the parser stopped.
struct Reading {
    explicit Reading(xmlParserCtxtPtr p) : parser(p), names(p->dict) {}

    xmlParserCtxtPtr parser;
    Names names;
    std::string error;
    Units units;
    bool sawXliff = false;
    std::string source, target, *collecting = nullptr;
    bool hasSource = false;
    // The present unit: where it starts, what leaves it out.
    size_t unitLine = 0;
    std::string unitContext;  // its resname
    std::string inlineName;   // the first inline element in its source or target
    std::string targetState;  // "needs-review-translation" and the like
    bool notToTranslate = false;
    bool gettextHeader = false;
    // The <group>s around it: the context a resname names, plural forms.
    struct Group {
        std::string context;
        bool plural = false;
        size_t line = 0;
        std::string firstSource;
    };
    std::vector<Group> groups;
    std::string languageNote;
    std::vector<const xmlChar*> stack; // element names, interned by the parser's dictionary
    // The text entity references have asked for so far, against its most.
    size_t expanded = 0, mostExpanded = 0;
    // libxml2's first error: after it, it may go on and report a later one
    // (a 10 MB attribute ends in "Extra content at the end of the document").
    std::string xmlError;
    int xmlErrorLine = 0;

    void fail(std::string what)
    {
        if (error.empty())
            error = std::move(what);
        xmlStopParser(parser);
    }

    int line() { return xmlSAX2GetLineNumber(parser); }
};

// The callbacks get the parser (libxml2's own SAX2 handlers, kept for the
// rest, need it); our state hangs on its _private.
Reading& reading(void* parser)
{
    return *static_cast<Reading*>(static_cast<xmlParserCtxtPtr>(parser)->_private);
}

// An attribute without a namespace, from SAX2's (localname, prefix, URI, value, end) quintuples.
std::string attribute(int count, const xmlChar** attributes, const char* name)
{
    for (int i = 0; i < count; ++i, attributes += 5)
        if (!attributes[1] && is(attributes[0], name))
            return std::string(reinterpret_cast<const char*>(attributes[3]),
                               static_cast<size_t>(attributes[4] - attributes[3]));
    return {};
}

constexpr const char* kXliff2Namespace = "urn:oasis:names:tc:xliff:document:2.0";

void startElement(void* data, const xmlChar* name, const xmlChar*, const xmlChar* uri, int, const xmlChar**,
                  int attributeCount, int, const xmlChar** attributes)
{
    auto& r = reading(data);
    const xmlChar* parent = r.stack.empty() ? nullptr : r.stack.back();
    if (r.stack.empty()) {
        if (name != r.names.xliff) {
            r.fail("not an XLIFF file: the root is <" + std::string(reinterpret_cast<const char*>(name)) + ">");
            return;
        }
        // 2.0 has no <trans-unit> and no target-language on its <file>s.
        if (is(uri, kXliff2Namespace) || attribute(attributeCount, attributes, "version").starts_with("2")) {
            r.fail("line " + std::to_string(r.line()) + ": an XLIFF 2.0 file; only XLIFF 1.2 (and 1.0, 1.1) can be imported");
            return;
        }
        r.sawXliff = true;
    } else if (name == r.names.file) {
        r.units.startFile({}, attribute(attributeCount, attributes, "target-language"));
        if (r.units.overLimit)
            r.fail("line " + std::to_string(xmlSAX2GetLineNumber(r.parser)) + ": " + r.units.overLimitMessage());
    } else if (!r.units.languages.empty() && parent == r.names.header && name == r.names.note
               && attribute(attributeCount, attributes, "from") == kLanguageNote) {
        r.languageNote.clear();
        r.collecting = &r.languageNote;
    } else if (r.collecting == &r.source || r.collecting == &r.target) {
        // Inline markup (x, g, ph, bx, ex, bpt, ept, it, mrk, sub): its
        // text alone would be a changed text; the unit is left out.
        if (r.inlineName.empty())
            r.inlineName = reinterpret_cast<const char*>(name);
    } else if (name == r.names.group) {
        const std::string restype = attribute(attributeCount, attributes, "restype");
        std::string context = attribute(attributeCount, attributes, "resname");
        if (context.empty() && !r.groups.empty())
            context = r.groups.back().context;
        const bool plural = restype.find("plural") != std::string::npos || (!r.groups.empty() && r.groups.back().plural);
        r.groups.push_back({std::move(context), plural, static_cast<size_t>(r.line()), {}});
    } else if (name == r.names.transUnit) {
        r.source.clear(), r.target.clear();
        r.hasSource = false;
        r.unitLine = static_cast<size_t>(r.line());
        r.unitContext = attribute(attributeCount, attributes, "resname");
        r.inlineName.clear(), r.targetState.clear();
        r.notToTranslate = attribute(attributeCount, attributes, "translate") == "no";
        // po2xliff keeps the PO header as a unit: no string of the list.
        r.gettextHeader = attribute(attributeCount, attributes, "restype") == "x-gettext-domain-header";
    } else if (parent == r.names.transUnit && name == r.names.source) {
        r.collecting = &r.source;
        r.hasSource = true;
    } else if (parent == r.names.transUnit && name == r.names.target) {
        r.collecting = &r.target;
        r.targetState = attribute(attributeCount, attributes, "state");
    }
    r.stack.push_back(name);
}

void endUnit(Reading& r);

void endElement(void* data, const xmlChar* name, const xmlChar*, const xmlChar*)
{
    auto& r = reading(data);
    if (!r.stack.empty())
        r.stack.pop_back();
    if ((name == r.names.source || name == r.names.target) && !r.stack.empty() && r.stack.back() == r.names.transUnit)
        r.collecting = nullptr;
    if (r.collecting == &r.languageNote && name == r.names.note) {
        r.collecting = nullptr;
        if (!r.languageNote.empty())
            r.units.languages.back() = r.languageNote;
    }
    if (name == r.names.transUnit && r.hasSource && !r.units.languages.empty() && !r.gettextHeader)
        endUnit(r);
    if (name == r.names.group && !r.groups.empty()) {
        const Reading::Group group = std::move(r.groups.back());
        r.groups.pop_back();
        if (group.plural && (r.groups.empty() || !r.groups.back().plural))
            r.units.leave(r.units.counts.plural, "line " + std::to_string(group.line)
                                                     + ": plural forms are not supported; left out: " + group.firstSource);
    }
}

// Whether `s` starts with `prefix`.
bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// Where a unit goes: into the table, or left out and counted.
void endUnit(Reading& r)
{
    const std::string line = "line " + std::to_string(r.unitLine) + ": ";
    auto& counts = r.units.counts;
    if (!r.groups.empty() && r.groups.back().plural) {
        if (r.groups.back().firstSource.empty())
            r.groups.back().firstSource = r.source; // the plural group is counted when it ends
    } else if (!r.inlineName.empty()) {
        r.units.leave(counts.inlineMarkup, line + "inline elements (<" + r.inlineName
                                               + ">), which a word list cannot keep; left out: " + r.source);
    } else if (r.notToTranslate) {
        r.units.leave(counts.obsolete, line + "a unit not to be translated (translate=\"no\") left out: " + r.source);
    } else if (startsWith(r.targetState, "needs-")) {
        r.units.leave(counts.fuzzy, line + "a translation marked " + r.targetState + " left out: " + r.source);
    } else {
        const std::string& context = !r.unitContext.empty() ? r.unitContext
                                     : r.groups.empty()     ? r.unitContext
                                                            : r.groups.back().context;
        r.units.add(r.source, std::move(r.target), r.unitLine, context);
        if (r.units.overLimit)
            r.fail(line + r.units.overLimitMessage());
    }
}

// An entity reference outside the five of XML. libxml2 has given the text
// of one declared in the document itself already; any other (external,
// undeclared) is never read, and a text we keep would be a changed text
// without it.
void reference(void* data, const xmlChar* name)
{
    auto& r = reading(data);
    if (!r.collecting)
        return;
    const xmlEntityPtr entity = r.parser->myDoc ? xmlGetDocEntity(r.parser->myDoc, name) : nullptr;
    if (entity && entity->etype == XML_INTERNAL_GENERAL_ENTITY)
        return;
    r.fail("line " + std::to_string(r.line()) + ": the entity &" + reinterpret_cast<const char*>(name)
           + "; is not expanded (external entities are never read)");
}

// Every entity reference asks for its entity here; an internal one's text
// is counted against the budget. libxml2 stops entities that nest into a
// "billion laughs", but not one of 100 KB referenced 20,000 times: its
// text is parsed again at each reference.
xmlEntityPtr getEntity(void* data, const xmlChar* name)
{
    auto& r = reading(data);
    const xmlEntityPtr entity = xmlSAX2GetEntity(data, name);
    if (entity && entity->etype == XML_INTERNAL_GENERAL_ENTITY && entity->length > 0) {
        r.expanded += static_cast<size_t>(entity->length);
        if (r.expanded > r.mostExpanded) {
            r.fail("line " + std::to_string(r.line()) + ": entity references expand to more than "
                   + std::to_string(kExpansionFactor) + " times the file's size (and never past "
                   + std::to_string(kMostExpansion >> 20) + " MB); refused");
            return nullptr;
        }
    }
    return entity;
}

void structuredError(void* data, xmlErrorPtr error)
{
    auto& r = reading(data);
    if (error && error->level >= XML_ERR_ERROR && r.xmlError.empty() && error->message) {
        r.xmlError = error->message;
        r.xmlErrorLine = r.line(); // (the error's own may count in an entity's text)
    }
}

// No external entity, DTD or schema is ever loaded, whatever the file asks.
xmlParserInputPtr resolveEntity(void*, const xmlChar*, const xmlChar*)
{
    return nullptr;
}

void characters(void* data, const xmlChar* text, int length)
{
    auto& r = reading(data);
    if (r.collecting)
        r.collecting->append(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
}

} // namespace

kevra::WordListContents readXliff(std::string_view bytes)
{
    return importXliff(bytes).table;
}

ImportRead importXliff(std::string_view bytes)
{
    if (auto own = readOwnLayout(bytes))
        return std::move(*own);
    if (const size_t crowded = firstTagWithMoreAttributes(bytes, kMostAttributes); crowded != std::string_view::npos)
        throw kevra::IoError("line " + std::to_string(1 + std::count(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(crowded), '\n'))
                             + ": an element with more than " + std::to_string(kMostAttributes) + " attributes");

    if (bytes.size() > static_cast<size_t>(INT_MAX)) // (libxml2 takes the size as an int)
        throw kevra::IoError("an XLIFF file of 2 GB or more");
    // libxml2's SAX2 parser, no tree: no network, no DTD, no entity
    // substitution, so nothing outside the bytes is read.
    xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
    if (!parser)
        throw kevra::IoError("not an XLIFF file");
    Reading r(parser);
    r.mostExpanded = std::min(kExpansionFactor * bytes.size(), kMostExpansion);
    r.units.limitCellsTo(bytes.size());
    xmlSAXHandler sax{};
    xmlSAXVersion(&sax, 2);
    sax.startElementNs = startElement;
    sax.endElementNs = endElement;
    sax.characters = characters;
    sax.cdataBlock = characters;
    sax.ignorableWhitespace = characters;
    sax.reference = reference;
    sax.getEntity = getEntity;
    sax.resolveEntity = resolveEntity;
    sax.externalSubset = nullptr;
    sax.serror = structuredError;
    xmlSAXHandlerPtr own = parser->sax;
    parser->sax = &sax;
    parser->_private = &r;
    xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const int result = xmlParseDocument(parser);
    const bool wellFormed = parser->wellFormed != 0;
    std::string what = !r.xmlError.empty()          ? r.xmlError
                       : parser->lastError.message ? parser->lastError.message
                                                   : "not well-formed XML";
    const int line = !r.xmlError.empty() ? r.xmlErrorLine : parser->lastError.line;
    parser->sax = own;
    if (parser->myDoc)
        xmlFreeDoc(parser->myDoc);
    xmlFreeParserCtxt(parser);

    if (!r.error.empty())
        throw kevra::IoError(r.error);
    if (result < 0 || !wellFormed || !r.sawXliff) {
        while (!what.empty() && what.back() == '\n')
            what.pop_back();
        throw kevra::IoError("not an XLIFF file: " + (line > 0 ? "line " + std::to_string(line) + ": " : "") + what);
    }
    return std::move(r.units).read();
}

} // namespace brixo::formats
