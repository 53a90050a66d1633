// The desktop's services: a web address goes to the desktop's opener as one argument of an argument
// vector; anything that is not an http or https address is refused before anything starts.
#include <gtest/gtest.h>

#include "engine/services.h"
#include "platform/sdl/desktop_services.h"

namespace {

// One address and the verdict that both the address check and the opener must give on it.
struct AddressCase {
    const char* address;
    bool opens;
};

class DesktopOpener : public ::testing::TestWithParam<AddressCase> {};

// The opener passed in only records the argument vectors it is given and reports success, so no
// program is started. The list is declared before the services object because the callback holds a
// reference to it.
TEST_P(DesktopOpener, OpensOnlyWebAddressesAndHandsThemOverWhole) {
    const AddressCase& c = GetParam();
    std::vector<std::vector<std::string>> started;
    sdl::DesktopServices desktop([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    EXPECT_EQ(engine::isWebAddress(c.address), c.opens);
    EXPECT_EQ(desktop.openUrl(c.address), c.opens);
    if (c.opens) {
        ASSERT_EQ(started.size(), 1u);
        // The vector must have exactly two entries. The address with a semicolon and brackets
        // therefore arrives as one unbroken argument, with no shell in between to split or expand
        // it.
        EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", c.address}));
    } else {
        // A refusal has to come before the opener is called, so a false result alone is not
        // enough.
        EXPECT_TRUE(started.empty());
    }
}

// The scheme may be in capitals, but something must follow the slashes, and a leading dash, a
// space or a line break anywhere refuses the address.
INSTANTIATE_TEST_SUITE_P(Addresses, DesktopOpener,
                         ::testing::Values(AddressCase{"https://example.com/kestrava", true},
                                           AddressCase{"http://example.com/a?b=c&d=e", true},
                                           AddressCase{"HTTPS://example.com", true},
                                           AddressCase{"https://example.com/;$(reboot)", true},
                                           AddressCase{"", false}, AddressCase{"example.com", false},
                                           AddressCase{"https://", false}, AddressCase{"file:///etc/passwd", false},
                                           AddressCase{"javascript:alert(1)", false},
                                           AddressCase{"ftp://example.com", false},
                                           AddressCase{"-https://example.com", false},
                                           AddressCase{"https://example.com/a b", false},
                                           AddressCase{"https://example.com/\n--help", false}));

// Logging in comes first, so the checks show that even a request leaves the desktop signed out.
TEST(DesktopServices, HasNoPhoneServicesToOffer) {
    sdl::DesktopServices desktop([](const std::vector<std::string>&) { return true; });
    desktop.login();
    EXPECT_FALSE(desktop.loggedIn());
    EXPECT_FALSE(desktop.available());
    EXPECT_EQ(desktop.socialStatus(), engine::SocialStatus::Denied);
    EXPECT_TRUE(desktop.pendingNotifications().empty());
    EXPECT_TRUE(desktop.takeReplies(1).empty());
}

// The address itself is a good one, so the false can only come from the opener's own result being
// passed on.
TEST(DesktopServices, AnOpenerThatCannotStartIsAFailure) {
    sdl::DesktopServices desktop([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(desktop.openUrl("https://example.com"));
}

}  // namespace
