// The library's load, which leaves a proved file's modules to be parsed on first use, against
// the whole-file load, on the same bytes: loaded or not, with the same error and position; the
// same answers from the walks into modules parsed one by one, in reverse order; and, with every
// module parsed, the same document printed node by node. Each input is tried as it stands, and
// within a language file as a Sub's, a module's and the root's content, where more of it is
// proved.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lookup_walk.h"
#include "wide_utf8.h"
#include "xml_deferred_content.h"
#include "xml_file.h"

namespace {

std::string Printed(const TiXmlNode& node) {
    TiXmlPrinter printer;
    node.Accept(&printer);
    return printer.Str();
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "check failed: %s differs when modules are parsed on first use\n", what);
    std::abort();
}

std::vector<const TiXmlElement*> ChildElements(const TiXmlElement* parent) {
    std::vector<const TiXmlElement*> children;
    for (const TiXmlElement* child = parent ? parent->FirstChildElement() : nullptr;
         child != nullptr; child = child->NextSiblingElement()) {
        children.push_back(child);
    }
    return children;
}

const char* StringOf(const TiXmlElement* element) {
    return element != nullptr && element->Attribute("String") ? element->Attribute("String") : "";
}

// The walks' answers for the IDs in a module of the whole load, asked of both documents.
void CompareLookups(const TiXmlElement& wholeRoot, const TiXmlElement& root,
                    const TiXmlElement& wholeModule, const TiXmlElement& module,
                    qarvel::DeferredXmlContent& deferred) {
    if (const char* name = wholeModule.Attribute("Module")) {
        const std::wstring wide = wide_utf8::WideFromUtf8(name);
        const qarvel::WideText text{wide.c_str(), wide.size()};
        const TiXmlElement* found = qarvel::FindModule(root, text);
        if ((found == nullptr) != (qarvel::FindModule(wholeRoot, text) == nullptr)) {
            Fail("the module found by name");
        }
        if (found != nullptr) {
            deferred.Complete(*found);
        }
    }
    deferred.Complete(module);
    int asked = 0;
    for (const TiXmlElement* sub : ChildElements(&wholeModule)) {
        for (const TiXmlElement* ids : ChildElements(sub)) {
            const char* id = ids->Attribute("ID");
            if (id == nullptr || ++asked > 16) {
                continue;
            }
            const std::wstring key = wide_utf8::WideFromUtf8(id);
            const qarvel::WideText text{key.c_str(), key.size()};
            if (std::string(StringOf(qarvel::FindIdsByKey(module, text))) !=
                StringOf(qarvel::FindIdsByKey(wholeModule, text))) {
                Fail("a lookup by key");
            }
            const auto number = static_cast<std::uint32_t>(std::strtoul(id, nullptr, 10));
            if (std::string(StringOf(qarvel::FindIdsById(module, number))) !=
                StringOf(qarvel::FindIdsById(wholeModule, number))) {
                Fail("a lookup by identifier");
            }
        }
    }
}

void CompareLoads(std::string_view bytes) {
    TiXmlDocument whole;
    const qarvel::XmlLoadResult wholeResult =
        qarvel::LoadXmlBytes(whole, bytes, nullptr, qarvel::XmlPositions::kErrorOnly);
    TiXmlDocument document;
    std::unique_ptr<qarvel::DeferredXmlContent> deferred;
    const qarvel::XmlLoadResult result = qarvel::LoadXmlBytesDeferring(document, bytes, deferred);
    if (result.status != wholeResult.status) {
        Fail("the status");
    }
    if (result.description != wholeResult.description) {
        Fail("the error");
    }
    if (result.row != wholeResult.row || result.column != wholeResult.column) {
        Fail("the error's position");
    }
    if (deferred != nullptr && !result.loaded()) {
        Fail("a failed load's content");
    }
    if (deferred != nullptr) {
        const std::vector<const TiXmlElement*> wholeModules = ChildElements(whole.RootElement());
        const std::vector<const TiXmlElement*> modules = ChildElements(document.RootElement());
        if (modules.size() != wholeModules.size()) {
            Fail("the number of modules");
        }
        for (std::size_t i = modules.size(); i-- > 0;) {
            CompareLookups(*whole.RootElement(), *document.RootElement(), *wholeModules[i],
                           *modules[i], *deferred);
            if (Printed(*modules[i]) != Printed(*wholeModules[i])) {
                Fail("a module parsed on first use");
            }
        }
        deferred->CompleteAll();
    }
    if (Printed(document) != Printed(whole)) {
        Fail("the document");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CompareLoads(bytes);
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n"
        "<Module Module=\"A\" Min=\"1\" Max=\"9\"><Sub Sub=\"Num\"><IDS ID=\"1\" "
        "String=\"a\"/></Sub></Module>\n";
    CompareLoads(head + "<Module Module=\"B\">" + bytes + "</Module>\n</Language>\n");
    CompareLoads(head + "<Module Module=\"B\"><Sub Sub=\"Num\">" + bytes +
                 "</Sub></Module>\n</Language>\n");
    CompareLoads(head + bytes + "\n</Language>\n");
    return 0;
}
