// What the fuzz targets share: checks that end the process so that libFuzzer keeps the input,
// the texts of an input, and the keys that no sane host passes but some host will.
#ifndef QARVEL_FUZZ_SUPPORT_H
#define QARVEL_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qarvel_fuzz {

// abort(), not an exception: the library and libFuzzer must both see the failure as a crash.
void Check(bool condition, const char* what);

// A text the library returned: never null, always shorter than its 1024-character slot.
void CheckResult(const wchar_t* text, const char* what);

std::string AsString(const std::uint8_t* data, std::size_t size);

// Up to `limit` texts between double quotes in `input` (attribute values, most of the time),
// decoded as UTF-8.
std::vector<std::wstring> QuotedTexts(const std::string& input, std::size_t limit);

// Keys and module names at the edges: numbers out of every range, underscores only, empty,
// lone surrogates and texts longer than any buffer of the library.
const std::vector<std::wstring>& HostileTexts();
const std::vector<unsigned int>& HostileIds();

}  // namespace qarvel_fuzz

#endif  // QARVEL_FUZZ_SUPPORT_H
