// Gettext catalogue sources (PO and POT) of the generated texts, for the gettext side of the
// benchmarks.
#ifndef QARVEL_BENCH_PO_SOURCE_H
#define QARVEL_BENCH_PO_SOURCE_H

#include <string>

namespace qarvel_bench {

// The header entry, UTF-8 and every field msgfmt -c asks for; `language` empty for a template.
std::string PoHeader(const std::string& language);

// One message; an empty `translation` leaves it untranslated, as in a template.
void AppendPoMessage(std::string& po, const std::string& context, const std::string& source,
                     const std::string& translation);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_PO_SOURCE_H
