#include <gtest/gtest.h>

#include "platform/Clipboard.h"

namespace Tavrel::Platform {
namespace {

// Without a window the copied text stays with the process, each copy replacing the last.
TEST(ClipboardTest, HeadlessKeepsTheLastCopiedText) {
    Clipboard::Set("https://tavrel.example/p/first");
    Clipboard::Set("https://tavrel.example/p/سلام");
    EXPECT_EQ(Clipboard::Get(), "https://tavrel.example/p/سلام");
    Clipboard::Set("");
    EXPECT_EQ(Clipboard::Get(), "");
}

}  // namespace
}  // namespace Tavrel::Platform
