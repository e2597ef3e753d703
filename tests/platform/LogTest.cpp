/*
 * Provokes one swallowed exception in the core and one failing resolver in the text library, and
 * checks that both come out of the platform log as warnings. A local sink records what the log
 * writes, and `Log::Connect` joins the two sources to it. These hooks outlive the test body, so
 * they are taken down again at the end.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Sink.h"
#include "quillset/QuillLog.h"
#include "quillset/QuillShaper.h"

using namespace Tavrel;
using Platform::Log;

namespace {

TEST(Log, WritesWhatTheCoreAndTheTextLibrarySwallow) {
    std::vector<std::pair<Log::Level, std::string>> written;
    auto previousSink = Log::SetSink([&](Log::Level level, std::string_view m) { written.emplace_back(level, m); });
    Core::Sink::Clear();
    Log::Connect();

    try {
        throw std::runtime_error("boom");
    } catch (...) {
        // Called inside the catch block because the exception is not passed: only there can "boom"
        // still be read.
        Core::Sink::Swallowed("Saving");
    }
    Quillset::QuillShaper::Shape(u"\u0628\u0628", [](char16_t, Quillset::QuillForm) -> char16_t { throw 1; }, nullptr,
                                 nullptr);

    const std::string quill =
        "[QuillMesh] QuillShaper.Shape: a resolver failed, so the text stays unshaped: an exception of unknown type";
    EXPECT_EQ(written, (std::vector<std::pair<Log::Level, std::string>>{{Log::Level::Warning, "Saving: boom"},
                                                                        {Log::Level::Warning, quill}}));
    // The text library's warning is in the core's sink too, where tests of the app read it.
    EXPECT_EQ(Core::Sink::Lines(), (std::vector<std::string>{"Saving: boom", quill}));

    Core::Sink::Listen(nullptr);
    Quillset::QuillLog::SetHandler(nullptr);
    Core::Sink::Clear();
    // The recording sink refers to the local `written`, so it has to go before that does.
    Log::SetSink(previousSink);
}

}  // namespace
