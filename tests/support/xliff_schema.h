#pragma once

// Validation against the XLIFF 1.2 strict schema (as Debian's
// php-symfony-translation installs it, with xml.xsd beside it), offline:
// the schema's import of xml.xsd from the web is pointed at the local copy
// and libxml2 is kept off the network.

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

inline const char* const kXliffSchemaPath =
    "/usr/share/php/Symfony/Component/Translation/Resources/schemas/xliff-core-1.2-strict.xsd";

namespace xliff_schema_detail {

inline void collect(void* sink, const xmlError* error)
{
    auto& out = *static_cast<std::string*>(sink);
    out += "line " + std::to_string(error->line) + ": " + (error->message ? error->message : "?");
    if (out.empty() || out.back() != '\n')
        out += '\n';
}

struct Schema {
    xmlSchemaPtr schema = nullptr;
    std::string error; // why there is none

    Schema()
    {
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
        std::ifstream in(kXliffSchemaPath, std::ios::binary);
        std::string xsd(std::istreambuf_iterator<char>(in), {});
        if (xsd.empty()) {
            error = std::string(kXliffSchemaPath) + " is missing: install php-symfony-translation (scripts/deps.sh)";
            return;
        }
        const std::string remote = "schemaLocation=\"http://www.w3.org/2001/xml.xsd\"";
        const auto at = xsd.find(remote);
        if (at == std::string::npos) {
            error = "the schema no longer imports xml.xsd from the web as expected";
            return;
        }
        xsd.replace(at, remote.size(), "schemaLocation=\"xml.xsd\""); // beside the schema
        // Parsed with the schema's own path as its address, so "xml.xsd" is the local file.
        xmlDocPtr doc = xmlReadMemory(xsd.data(), static_cast<int>(xsd.size()), kXliffSchemaPath, nullptr, XML_PARSE_NONET);
        if (!doc) {
            error = "the schema is not well formed";
            return;
        }
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewDocParserCtxt(doc);
        xmlSchemaSetParserStructuredErrors(parser, reinterpret_cast<xmlStructuredErrorFunc>(collect), &error);
        schema = xmlSchemaParse(parser);
        xmlSchemaFreeParserCtxt(parser);
        xmlFreeDoc(doc);
        if (!schema && error.empty())
            error = "the schema does not parse";
    }
};

} // namespace xliff_schema_detail

// The schema's complaints about `bytes`, one a line, or "" when it is valid.
// Throws when the schema itself cannot be had: a test must fail, not pass, then.
inline std::string xliffSchemaErrors(std::string_view bytes)
{
    static const xliff_schema_detail::Schema loaded;
    if (!loaded.schema)
        throw std::runtime_error("XLIFF schema: " + loaded.error);
    std::string errors;
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "exported.xlf", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return "not well-formed XML\n";
    xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(loaded.schema);
    xmlSchemaSetValidStructuredErrors(valid, reinterpret_cast<xmlStructuredErrorFunc>(xliff_schema_detail::collect),
                                      &errors);
    const int result = xmlSchemaValidateDoc(valid, doc);
    xmlSchemaFreeValidCtxt(valid);
    xmlFreeDoc(doc);
    if (result != 0 && errors.empty())
        errors = "invalid (code " + std::to_string(result) + ")\n";
    return errors;
}

// For EXPECT_PRED_FORMAT1: passes when `bytes` is valid XLIFF 1.2 and names each complaint otherwise.
inline testing::AssertionResult IsValidXliff(const char* expression, std::string_view bytes)
{
    const std::string errors = xliffSchemaErrors(bytes);
    if (errors.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << expression << " is not valid XLIFF 1.2:\n" << errors;
}
