// Bare TinyXML walks that find the texts the library's lookups find, in the library's order.
#ifndef QARVEL_BENCH_BARE_WALKS_H
#define QARVEL_BENCH_BARE_WALKS_H

class TiXmlDocument;

namespace qarvel_bench {

// Each returns the String attribute found, null on a miss.

// Reads every ID with TinyXML's QueryIntAttribute.
const char* BareStringById(const TiXmlDocument& document, const char* moduleName, unsigned int id);
// The same walk comparing each ID's text with the identifier's decimal text, as a reader that
// never converts the attribute would.
const char* BareStringByIdText(const TiXmlDocument& document, const char* moduleName,
                               unsigned int id);
const char* BareStringByKey(const TiXmlDocument& document, const char* key, const char* moduleName);
const char* BareStringByCompositeKey(const TiXmlDocument& document, const char* key);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_BARE_WALKS_H
