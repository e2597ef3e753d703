/*
 * Helpers for tests that run the tavrel-parity program as a child process and judge what it leaves
 * behind. RunCommand starts it, waits, and returns the exit code with the captured standard error;
 * files are read and written whole, as raw bytes. FirstDifference then names the first place where
 * two JSON values part.
 */
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Json.h"

namespace ParityTest {

struct Outcome {
    int Code = -1;
    std::string Err;
};

// A file that cannot be opened reads as "", the same as an empty one.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // The unnamed stream closes at the end of the statement, so the bytes are written before a
    // command is started.
    std::ofstream(path, std::ios::binary) << text;
}

// Runs the built tavrel-parity with args, standard error captured; the exit code, or -1 when it
// did not exit normally.
inline Outcome RunCommand(const std::vector<std::string>& args, const std::filesystem::path& errFile) {
    std::vector<char*> argv;
    std::string command = TAVREL_PARITY_COMMAND;
    argv.push_back(command.data());
    // execv takes pointers to writable characters. The copies must not grow or go away once their
    // addresses are in argv.
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) ::dup2(fd, 2);
        ::execv(argv[0], argv.data());
        // Reached only when execv failed. _exit leaves the buffers and exit handlers inherited
        // from the test process alone; the caller sees code 127.
        _exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome out;
    out.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    out.Err = ReadFile(errFile);
    return out;
}

// The path of the first difference between two values ("" when equal), keys' order included.
inline std::string FirstDifference(const Tavrel::Core::Json& want, const Tavrel::Core::Json& got,
                                   const std::string& at = "$") {
    using Tavrel::Core::Json;
    if (want.IsMap() && got.IsMap()) {
        auto w = want.AsMap()->begin(), g = got.AsMap()->begin();
        for (; w != want.AsMap()->end() && g != got.AsMap()->end(); ++w, ++g) {
            if (w->first != g->first) return at + ": key " + w->first + " expected, " + g->first + " found";
            std::string d = FirstDifference(w->second, g->second, at + "." + w->first);
            if (!d.empty()) return d;
        }
        if (w != want.AsMap()->end()) return at + ": key " + w->first + " missing";
        if (g != got.AsMap()->end()) return at + ": key " + g->first + " not expected";
        return "";
    }
    if (want.IsList() && got.IsList()) {
        const auto& w = *want.AsList();
        const auto& g = *got.AsList();
        // Shared elements are compared before the lengths, so a changed element is reported ahead
        // of a wrong count.
        for (std::size_t i = 0; i < w.size() && i < g.size(); ++i) {
            std::string d = FirstDifference(w[i], g[i], at + "[" + std::to_string(i) + "]");
            if (!d.empty()) return d;
        }
        if (w.size() != g.size())
            return at + ": " + std::to_string(w.size()) + " elements expected, " + std::to_string(g.size()) + " found";
        return "";
    }
    // Anything else, a map against a list included, is compared by its written form.
    std::string ws = Json::Write(want), gs = Json::Write(got);
    return ws == gs ? "" : at + ": " + ws + " expected, " + gs + " found";
}

}  // namespace ParityTest
