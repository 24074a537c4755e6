// Which language a start-up takes: the persisted one, or, asked for, the user's own.
#ifndef QARVEL_CORE_START_LANGUAGE_H
#define QARVEL_CORE_START_LANGUAGE_H

#include <cstdint>

namespace qarvel {

// The persisted language. With nothing persisted: while QV_UseSystemLanguage is on, the catalogue
// language that best matches the user's preferred UI languages, in their order; otherwise, and
// when none matches or the list cannot be had, language 0. Only languages that serve their ID
// and name a file take part. Persists nothing; says on the debugger's output what decided.
std::uint32_t StartLanguage();

}  // namespace qarvel

#endif  // QARVEL_CORE_START_LANGUAGE_H
