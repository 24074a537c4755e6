// A module's parse that runs out of memory leaves the module as it was, and the next parse makes
// it whole: never half of its content kept, never any of it twice. This executable replaces the
// global operator new to make one allocation of the parse fail at a time.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "replaced_allocator.h"
#include "xml_deferred_content.h"
#include "xml_file.h"

namespace {

// Allocations left before one fails; negative for none failing.
std::atomic<std::int64_t> g_allocationsBeforeFailure{-1};

}  // namespace

void* qarvel_test::TestAllocate(std::size_t size) noexcept {
    if (g_allocationsBeforeFailure >= 0 && g_allocationsBeforeFailure-- == 0) {
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}

namespace qarvel {
namespace {

std::string Printed(const TiXmlNode& node) {
    TiXmlPrinter printer;
    node.Accept(&printer);
    return printer.Str();
}

const char kFile[] =
    "<Language><Module Module=\"A\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"one\"/>"
    "<IDS ID=\"2\" String=\"two\"/></Sub><!-- between --><Sub Sub=\"Menu\"><IDS ID=\"Menu_1\" "
    "String=\"menu\"/></Sub><Sub Sub=\"Last\"/></Module></Language>";

TEST(DeferredAllocationTest, AParseOutOfMemoryIsDoneAgainWhole) {
    TiXmlDocument whole;
    ASSERT_TRUE(LoadXmlBytes(whole, kFile).loaded());
    const std::string expected = Printed(*whole.RootElement()->FirstChildElement());
    bool completed = false;
    for (std::int64_t failing = 0; !completed; ++failing) {
        SCOPED_TRACE(failing);
        TiXmlDocument document;
        std::unique_ptr<DeferredXmlContent> deferred;
        ASSERT_TRUE(LoadXmlBytesDeferring(document, kFile, deferred).loaded());
        ASSERT_NE(deferred, nullptr);
        const TiXmlElement& module = *document.RootElement()->FirstChildElement();
        g_allocationsBeforeFailure = failing;
        try {
            deferred->Complete(module);
            completed = true;
        } catch (const std::bad_alloc&) {
            g_allocationsBeforeFailure = -1;
            EXPECT_EQ(module.FirstChild(), nullptr);
        }
        g_allocationsBeforeFailure = -1;
        deferred->Complete(module);
        EXPECT_EQ(Printed(module), expected);
        ASSERT_LT(failing, 1000);
    }
}

}  // namespace
}  // namespace qarvel
