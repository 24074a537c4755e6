// An application folder with plural texts in languages that count whole numbers differently:
// English and German two forms, Polish three (its String the many form), Arabic six, Japanese
// one.
#ifndef QARVEL_TESTS_PLURAL_FIXTURE_H
#define QARVEL_TESTS_PLURAL_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "temp_app_dir.h"

namespace qarvel_test {

inline constexpr char kPluralCatalogue[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Languages>
    <Type ID="0" Name="English" File="English.xml" Locale="en-US"/>
    <Type ID="1" Name="Deutsch" File="Deutsch.xml" Locale="de-DE"/>
    <Type ID="2" Name="Polski" File="Polski.xml" Locale="pl-PL"/>
    <Type ID="3" Name="Arabic" File="Arabic.xml" Locale="ar"/>
    <Type ID="4" Name="Nihongo" File="Nihongo.xml" Locale="ja-JP"/>
</Languages>
)";

// A form of one count may leave the number out where printf would not miss it: "%s: one item".
inline constexpr char kPluralEnglish[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Main" Min="100" Max="199">
        <Sub Sub="Num">
            <IDS ID="100" String="Main window"/>
        </Sub>
        <Sub Sub="Msg">
            <IDS ID="Msg_160" String="%d files deleted" One="%d file deleted"/>
            <IDS ID="Msg_161" String="%s: %d items" One="%s: one item"/>
            <IDS ID="Msg_162" String="Saved."/>
        </Sub>
    </Module>
</Language>
)";

// Has a form for each category German gives whole numbers: One for 1, String for the rest. Taking
// One out is therefore enough to cause a missing form, and adding Few an unused one.
inline constexpr char kPluralDeutsch[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Main" Min="100" Max="199">
        <Sub Sub="Num">
            <IDS ID="100" String="Hauptfenster"/>
        </Sub>
        <Sub Sub="Msg">
            <IDS ID="Msg_160" String="%d Dateien gelöscht" One="%d Datei gelöscht"/>
            <IDS ID="Msg_161" String="%s: %d Einträge" One="%s: ein Eintrag"/>
            <IDS ID="Msg_162" String="Gespeichert."/>
        </Sub>
    </Module>
</Language>
)";

// There is no Many attribute, so 5 shows String, \"Usunięto %d plików\", while 3 shows Few and 1
// shows One. Adding Many is allowed, but removing Few leaves 2, 3 and 4 without their form.
inline constexpr char kPluralPolski[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Main" Min="100" Max="199">
        <Sub Sub="Num">
            <IDS ID="100" String="Okno główne"/>
        </Sub>
        <Sub Sub="Msg">
            <IDS ID="Msg_160" String="Usunięto %d plików" One="Usunięto %d plik" Few="Usunięto %d pliki"/>
            <IDS ID="Msg_161" String="%s: %d elementów" One="%s: jeden element" Few="%s: %d elementy"/>
            <IDS ID="Msg_162" String="Zapisano."/>
        </Sub>
    </Module>
</Language>
)";

// Without Msg_161, which an import adds.
inline constexpr char kPluralArabic[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Main" Min="100" Max="199">
        <Sub Sub="Num">
            <IDS ID="100" String="النافذة الرئيسية"/>
        </Sub>
        <Sub Sub="Msg">
            <IDS ID="Msg_160" String="حُذف %d ملف" Zero="لم يُحذف أي ملف" One="حُذف ملف واحد" Two="حُذف ملفان" Few="حُذفت %d ملفات" Many="حُذف %d ملفًا"/>
            <IDS ID="Msg_162" String="تم الحفظ."/>
        </Sub>
    </Module>
</Language>
)";

// String alone, as Japanese gives every whole number the same category; any other form added here
// is one no lookup shows.
inline constexpr char kPluralNihongo[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Main" Min="100" Max="199">
        <Sub Sub="Num">
            <IDS ID="100" String="メインウィンドウ"/>
        </Sub>
        <Sub Sub="Msg">
            <IDS ID="Msg_160" String="%d 個のファイルを削除しました"/>
            <IDS ID="Msg_161" String="%s: %d 項目"/>
            <IDS ID="Msg_162" String="保存しました。"/>
        </Sub>
    </Module>
</Language>
)";

// The text with its one `from` replaced.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Finds the first occurrence only, so `from` must be long enough to be unique: \"%d files
    // deleted\" with its attribute name, for instance, and not just \"%d\".
    const std::size_t at = text.find(from);
    // Not an ASSERT, which cannot be used in a function that returns a value; the test is marked
    // failed and goes on.
    EXPECT_NE(at, std::string::npos) << from;
    // The unchanged text is returned when nothing was found, since replace would throw for a
    // position past the end.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Call it before writing edited files, as it writes the catalogue and all five languages with the
// fixture's own texts. Calling it again in the same folder puts those back between cases.
inline void WritePluralApp(const TempAppDir& app) {
    app.writeCatalogue(kPluralCatalogue);
    app.writeLanguageFile("English.xml", kPluralEnglish);
    app.writeLanguageFile("Deutsch.xml", kPluralDeutsch);
    app.writeLanguageFile("Polski.xml", kPluralPolski);
    app.writeLanguageFile("Arabic.xml", kPluralArabic);
    app.writeLanguageFile("Nihongo.xml", kPluralNihongo);
}

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_PLURAL_FIXTURE_H
