// The loader with positions recorded against the loader without, on the same bytes: the same
// status, the same error, row and column, and the same document, printed node by node.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "xml_file.h"

namespace {

std::string Printed(const TiXmlDocument& document) {
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "check failed: %s differs without positions\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TiXmlDocument tracked;
    TiXmlDocument untracked;
    const qarvel::XmlLoadResult withPositions =
        qarvel::LoadXmlBytes(tracked, bytes, nullptr, qarvel::XmlPositions::kEveryNode);
    const qarvel::XmlLoadResult withoutPositions =
        qarvel::LoadXmlBytes(untracked, bytes, nullptr, qarvel::XmlPositions::kErrorOnly);
    if (withPositions.status != withoutPositions.status) {
        Fail("the status");
    }
    if (withPositions.description != withoutPositions.description) {
        Fail("the error");
    }
    if (withPositions.row != withoutPositions.row ||
        withPositions.column != withoutPositions.column) {
        Fail("the error's position");
    }
    if (Printed(tracked) != Printed(untracked)) {
        Fail("the document");
    }
    return 0;
}
