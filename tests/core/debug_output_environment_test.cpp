// QARVEL_DEBUG_OUTPUT=1 asks for the debugger's output until the host decides. It is read when the
// library first has a line to write, so this runs in an executable of its own.
#include <gtest/gtest.h>

#include "captured_debug_output.h"
#include "language_fixture.h"
#include "qarvel.h"
#include "scoped_environment.h"

namespace qarvel_test {
namespace {

TEST(DebugOutputEnvironment, AsksForTheOutputUntilTheHostDecides) {
    FreshRegistry registry;
    TempAppDir app;
    app.writeCatalogue(XmlDocument("Languages", "<Type ID=\"0\" File=\"Missing.xml\"/>"));
    const ScopedEnvironment wanted("QARVEL_DEBUG_OUTPUT", "1");
    {
        const CapturedDebugOutput captured;
        EXPECT_EQ(QV_LoadQarvel(), 0);
        EXPECT_NE(captured.text().find("Missing.xml: not found\n"), std::string::npos)
            << captured.text();
    }
    QV_SetDebugOutput(0);
    {
        const CapturedDebugOutput captured;
        EXPECT_EQ(QV_LoadQarvel(), 0);
        EXPECT_EQ(captured.text(), "") << "the host's choice wins";
    }
    QV_UnloadQarvel();
}

}  // namespace
}  // namespace qarvel_test
