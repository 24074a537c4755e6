/* The application folder both C hosts write before they start the library: English with a
   crash-report file and texts with plural forms, and a German translation with the captions of the
   dialog they build and without the message, which English answers as the fallback. Plain data
   only, so that the host built without a C runtime or any header can include it. */
#ifndef QARVEL_TESTS_HOST_LANGUAGE_FILES_H
#define QARVEL_TESTS_HOST_LANGUAGE_FILES_H

static const char kCatalogue[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Languages>\n"
    "<Type ID=\"0\" File=\"English.xml\" Name=\"English\" CrashFile=\"crash.txt\" "
    "Locale=\"en-US\"/>\n"
    "<Type ID=\"1\" File=\"Deutsch.xml\" Name=\"Deutsch\"/>\n</Languages>\n";

static const char kEnglish[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n"
    "<Module Module=\"MainFrame\" Min=\"100\" Max=\"199\">\n"
    "<Sub Sub=\"Num\"><IDS ID=\"101\" String=\"Open\"/>"
    "<IDS ID=\"160\" String=\"%d files\" One=\"%d file\"/></Sub>\n"
    "<Sub Sub=\"Menu\"><IDS ID=\"128_0\" String=\"File\"/></Sub>\n"
    "<Sub Sub=\"Msg\"><IDS ID=\"Msg_150\" String=\"Saved\"/>"
    "<IDS ID=\"Msg_160\" String=\"%d files saved\" One=\"%d file saved\"/></Sub>\n"
    "</Module>\n</Language>\n";

static const char kDeutsch[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n"
    "<Module Module=\"MainFrame\" Min=\"100\" Max=\"199\">\n"
    "<Sub Sub=\"Num\"><IDS ID=\"101\" String=\"Oeffnen\"/><IDS ID=\"110\" String=\"Optionen\"/>"
    "<IDS ID=\"111\" String=\"Speichern\"/></Sub>\n"
    "<Sub Sub=\"Menu\"><IDS ID=\"128_0\" String=\"Datei\"/></Sub>\n"
    "</Module>\n</Language>\n";

#endif /* QARVEL_TESTS_HOST_LANGUAGE_FILES_H */
