/*
 * Builds PO source as plain strings: a header entry first, then one block per message, appended to
 * the caller's string.
 */
#include "po_source.h"

namespace qarvel_bench {

namespace {

// A backslash goes in ahead of each quote or backslash, so a"b comes out as "a\"b". Other bytes,
// UTF-8 sequences included, pass through unchanged.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char byte : text) {
        if (byte == '"' || byte == '\\') {
            quoted += '\\';
        }
        quoted += byte;
    }
    return quoted + "\"";
}

}  // namespace

// Gettext takes the entry with the empty msgid as the header, so this text belongs ahead of the
// messages.
std::string PoHeader(const std::string& language) {
    return "msgid \"\"\nmsgstr \"\"\n"
           "\"Project-Id-Version: qarvel-bench 1\\n\"\n"
           "\"PO-Revision-Date: 2026-01-01 00:00+0000\\n\"\n"
           "\"Last-Translator: Bench <bench@example.org>\\n\"\n"
           "\"Language-Team: Bench <bench@example.org>\\n\"\n"
           "\"Language: " +
           language +
           "\\n\"\n"
           "\"MIME-Version: 1.0\\n\"\n"
           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"Content-Transfer-Encoding: 8bit\\n\"\n";
}

void AppendPoMessage(std::string& po, const std::string& context, const std::string& source,
                     const std::string& translation) {
    po += "\nmsgctxt " + Quoted(context) + "\nmsgid " + Quoted(source) + "\nmsgstr " +
          Quoted(translation) + "\n";
}

}  // namespace qarvel_bench
