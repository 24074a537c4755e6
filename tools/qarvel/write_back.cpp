/*
 * Checks all targets for links, then passes the changed files to one FileReplacement and commits
 * them once.
 */
#include "write_back.h"

#include "app_folder.h"
#include "replaced_together.h"

namespace qarvel::tool {

void WriteBack(const AppFolder& app, const std::vector<ChangedFile>& files,
               ReplacementSteps* steps) {
    std::vector<std::filesystem::path> targets;
    for (const ChangedFile& file : files) {
        targets.push_back(file.target);
    }
    // Runs over the whole list first, so one refused target stops the others too.
    app.requireNoLinksTo(targets);
    FileReplacement replacement(app.languageFolder(), steps);
    for (const ChangedFile& file : files) {
        replacement.add(file.document, file.original, file.target, file.source);
    }
    replacement.commit();
}

}  // namespace qarvel::tool
