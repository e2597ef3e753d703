/*
 * Checks which addresses are handed to the system: https, and plain http on the loopback address,
 * but not plain http elsewhere or other schemes. A recording opener takes the place of the real
 * one.
 */
#include "platform/Browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tavrel::Platform::Browser;

TEST(Browser, OpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    Browser::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(Browser::Open("https://tavrel.example/en/city"));
    EXPECT_TRUE(Browser::Open("http://127.0.0.1:4711/Tavrel/oauth/start"));
    EXPECT_FALSE(Browser::Open("file:///etc/passwd"));
    EXPECT_FALSE(Browser::Open("javascript:alert(1)"));
    EXPECT_FALSE(Browser::Open("http://tavrel.example/"));
    // The opener refers to the local vector, so it must not outlive this test.
    Browser::SetOpener(nullptr);
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://tavrel.example/en/city", "http://127.0.0.1:4711/Tavrel/oauth/start"}));
}

}  // namespace
