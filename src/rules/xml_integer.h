// Numbers in the files (identifiers, catalogue IDs, module ranges), read alike on every platform.
// TinyXML's own reading goes through the C library's sscanf, which gives out-of-range text a
// different value on each platform.
#ifndef QARVEL_RULES_XML_INTEGER_H
#define QARVEL_RULES_XML_INTEGER_H

namespace qarvel {

// Reads what sscanf's "%d" accepts: white space, one optional sign, decimal digits up to the
// first non-digit. Values from -2147483648 to 4294967295 give their 32-bit pattern, so that
// 4294967295 reads as -1. Null text, text without digits and values outside that range are no
// number: false, and `value` is left as it was.
bool ReadXmlInteger(const char* text, int& value);

}  // namespace qarvel

#endif  // QARVEL_RULES_XML_INTEGER_H
