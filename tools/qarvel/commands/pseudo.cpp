// `qarvel pseudo`: a language whose texts are the reference's made strange and longer, added as
// `new` adds one, to see in the running program what is not translatable or does not fit.
#include "commands/add_language.h"
#include "commands/commands.h"
#include "pseudo_text.h"
#include "tool.h"

namespace qarvel::tool {

int RunPseudo(const PseudoOptions& options, std::ostream& out) {
    NewOptions language;
    language.appFolder = options.appFolder;
    language.id = options.id;
    language.name = options.name;
    language.file = options.file;
    language.reference = options.reference;
    language.steps = options.steps;
    const std::optional<int> percent = options.expandPercent;
    const AddedLanguage added = AddLanguage(
        language, [percent](std::string_view text) { return PseudoText(text, percent); });
    out << "Created Language/ORVAN/" << options.file << " with " << added.entries
        << " pseudo-translated entries; added language " << options.id
        << " to Language/Language.xml\n";
    return kDone;
}

}  // namespace qarvel::tool
