// Writes the generated language file of a given size as a gettext catalogue source, each text
// under its module as context and its ID as message, for msgfmt to compile at build time.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "po_source.h"
#include "ui_shapes.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IDS_COUNT OUTPUT.po\n", argv[0]);
        return 2;
    }
    const qarvel_bench::LanguageModel model = qarvel_bench::BenchLanguageModel(std::atoi(argv[1]));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    std::string po = qarvel_bench::PoHeader("en");
    for (const qarvel_bench::ModuleModel& module : model.modules) {
        for (const qarvel_bench::SubModel& sub : module.subs) {
            for (const qarvel_bench::IdsEntry& entry : sub.entries) {
                qarvel_bench::AppendPoMessage(po, module.name, entry.id, entry.text);
            }
        }
    }
    out << po;
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
