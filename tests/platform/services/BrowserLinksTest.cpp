/*
 * Checks which addresses Browser::openURL accepts and what it does with them. An accepted address
 * is passed unchanged to an opener and added to the module's opened() list, while a refused one
 * reaches neither and logs an error. The fixture replaces the opener with one that only records,
 * so the tests see what would have been handed to the system.
 */
#include "platform/services/BrowserLinks.h"

#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {

class BrowserLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before a test opens anything. Returning true reports success, so the outcome
        // of openURL depends only on the address check.
        links().setOpener([this](const std::string& url) {
            handed.push_back(url);
            return true;
        });
    }
    BrowserLinks& links() { return h.engine().module<BrowserLinks>(); }
    Harness h;
    std::vector<std::string> handed;
};

} // namespace

TEST_F(BrowserLinksTest, WebAddressesAreHandedOnAsTheyAre) {
    // The scheme is accepted in capitals, and shell characters such as $( ) and backquotes stay as
    // they are. Nothing is escaped or rewritten on the way to the opener, so an opener must not
    // run the text through a shell.
    const char* good[] = {"https://example.com", "http://example.com/privacy?lang=en#top",
                          "HTTPS://EXAMPLE.COM/a;b", "https://example.com/$(touch%20x);`id`"};
    for (const char* url : good)
        EXPECT_TRUE(Browser::openURL(url)) << url;
    EXPECT_EQ(handed, std::vector<std::string>(std::begin(good), std::end(good)));
    EXPECT_EQ(links().opened(), handed);
    EXPECT_TRUE(h.logged("Opening link: https://example.com"));
    EXPECT_EQ(h.errorCount(), 0);
}

TEST_F(BrowserLinksTest, AnythingButHttpIsRefused) {
    // Covers an empty string, other schemes, a missing host, a space or line break inside, no
    // scheme and a leading dash.
    const char* bad[] = {"",
                         "ftp://example.com",
                         "file:///etc/passwd",
                         "javascript:alert(1)",
                         "https://",
                         "https:///path",
                         "http://exa mple.com",
                         "https://example.com\n--new-window",
                         "example.com",
                         "-https://example.com"};
    for (const char* url : bad)
        EXPECT_FALSE(Browser::openURL(url)) << url;
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(links().opened().empty());
    // One error per address, ten in all, so no refusal is silent or reported twice.
    EXPECT_EQ(h.errorCount(), static_cast<int>(std::size(bad)));
    EXPECT_TRUE(
        h.logged("Browser link refused (only http and https addresses are opened): ftp://example.com"));
}

TEST(BrowserLinks, HeadlessRunsOnlyRecord) {
    Harness h;
    // An assert and not an expect, because with the system opener enabled the next line would open
    // a real browser. The test has to stop before that.
    ASSERT_FALSE(BrowserLinks::systemOpenerEnabled());
    // No opener is set here, yet the call still succeeds and the address is recorded.
    EXPECT_TRUE(Browser::openURL("https://example.com"));
    EXPECT_EQ(h.engine().module<BrowserLinks>().opened(), std::vector<std::string>{"https://example.com"});
}
