// Parse and write a store-partition-shaped document of about 5 MB with our Json, RapidJSON's DOM
// and nlohmann-json, in one run, and print our time as a ratio to each peer's and the memory each
// parsed tree holds per byte of the text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>

#include "Fastest.h"
#include "HeapCount.h"
#include "core/Json.h"

using Tavrel::Core::Json;

namespace {

// A partition file: {"v":1,"partition":...,"docs":[records]} with record data as the app stores it.
std::string MakePartition(std::size_t targetBytes) {
    // The fixed seed makes repeated runs of one build parse the same text.
    std::mt19937 rng(7);
    // Gives 0 to n - 1, so n must be positive; pick(28) + 1 is a day from 1 to 28, valid in any
    // month.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // The doubled backslashes put the escapes themselves into the text, so a parser has to turn
    // six characters into one code point, two bytes in UTF-8.
    const char* titles[] = {"\\u0645\\u0637\\u0627\\u0644\\u0639\\u0647 \\u06a9\\u062a\\u0627\\u0628", "Morning run",
                            "\\u0646\\u0648\\u0634\\u06cc\\u062f\\u0646 \\u0622\\u0628", "Practice piano", "Journal"};
    std::string s = R"({"v":1,"partition":"2026-12","docs":[)";
    // Whole records are added until the target is reached, so the text overshoots by less than one
    // record plus the closing brackets.
    for (int i = 0; s.size() < targetBytes; ++i) {
        if (i) s += ',';
        char buf[640];
        // snprintf cuts off what does not fit, which would break the JSON; with the longest title
        // a record stays under 500 characters. The fields mix integers, fractions, booleans,
        // escaped strings and nesting, so that no single kind of value decides the result. A pick
        // of 498500 gives the ratio 500.000000.
        std::snprintf(buf, sizeof buf,
                      R"({"kind":"completion","id":"c_t_%08x_2026-12-%02d","updatedAt":%lld,"createdAt":%lld,)"
                      R"("deleted":false,"data":{"taskId":"t_%08x","day":"2026-12-%02d","status":"done",)"
                      R"("value":%d,"target":%d,"xp":%d,"coins":%d,"crit":%s,"ratio":%.6f,"title":"%s",)"
                      R"("source":"app","photos":["p_%08x"],"meta":{"early":true,"streak":%d,"mult":[1,1.5,2.25]}}})",
                      static_cast<unsigned>(rng()), pick(28) + 1, 1766793600000LL + i * 60000LL,
                      1766793600000LL + i * 59000LL, static_cast<unsigned>(rng()), pick(28) + 1, pick(120),
                      pick(10) + 1, pick(40) + 5, pick(12), pick(2) ? "true" : "false", pick(1000000) / 997.0,
                      titles[pick(5)], static_cast<unsigned>(rng()), pick(400));
        s += buf;
    }
    s += "]}";
    return s;
}

// Built on the first call and then reused. That call has to come before any timing or heap count,
// which main ensures by printing the size first.
const std::string& Doc() {
    static const std::string doc = MakePartition(5 << 20);
    return doc;
}

void Tavrel_Parse(benchmark::State& st) {
    // The returned tree is destroyed within the iteration, so the time covers freeing it as well
    // as building it; the two peers below are measured the same way.
    for (auto _ : st) benchmark::DoNotOptimize(Json::Parse(Doc()));
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * Doc().size()));
}
void RapidJson_Parse(benchmark::State& st) {
    for (auto _ : st) {
        // Declared inside the loop so that each pass pays for a new pool and its release instead
        // of reusing the memory of the last one.
        rapidjson::Document d;
        d.Parse(Doc().data(), Doc().size());
        benchmark::DoNotOptimize(d);
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * Doc().size()));
}
void Nlohmann_Parse(benchmark::State& st) {
    for (auto _ : st) benchmark::DoNotOptimize(nlohmann::json::parse(Doc()));
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * Doc().size()));
}
void Tavrel_Write(benchmark::State& st) {
    // Parsed once outside the loop, so only the writing is timed.
    Json v = Json::Parse(Doc());
    for (auto _ : st) benchmark::DoNotOptimize(Json::Write(v));
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * Doc().size()));
}
void RapidJson_Write(benchmark::State& st) {
    rapidjson::Document d;
    d.Parse(Doc().data(), Doc().size());
    for (auto _ : st) {
        // A new buffer each pass, matching the other two writers, which return a new string each
        // time.
        rapidjson::StringBuffer sb;
        rapidjson::Writer<rapidjson::StringBuffer> w(sb);
        d.Accept(w);
        benchmark::DoNotOptimize(sb.GetString());
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * Doc().size()));
}
void Nlohmann_Write(benchmark::State& st) {
    auto j = nlohmann::json::parse(Doc());
    for (auto _ : st) benchmark::DoNotOptimize(j.dump());
    // dump without arguments writes compact text, as RapidJSON's Writer does, so neither spends
    // time on indentation.
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * Doc().size()));
}

// RapidJSON's pool allocator on top of operator new, so that its tree is counted like the others.
struct NewAllocator {
    // Tells RapidJSON that blocks from this allocator have to be handed back through Free.
    static const bool kNeedFree = true;
    void* Malloc(std::size_t n) { return n ? ::operator new(n) : nullptr; }
    // operator new cannot resize a block, so this allocates, copies and frees. Going from 64 bytes
    // to 16 copies 16; a null old block copies nothing. If the allocation throws, the old block is
    // still intact.
    void* Realloc(void* old, std::size_t oldSize, std::size_t n) {
        if (n == 0) {
            Free(old);
            return nullptr;
        }
        void* p = ::operator new(n);
        if (old) std::memcpy(p, old, std::min(oldSize, n));
        Free(old);
        return p;
    }
    static void Free(void* p) { ::operator delete(p); }
};
using CountedDocument =
    rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<NewAllocator>, NewAllocator>;

// Bytes held by what `parse` returns, per byte of the document: requested from operator new, and
// as the C heap counts them (its headers and rounding included).
template <class F>
void PrintTree(const char* name, F parse) {
    // Both baselines are taken before parsing, and the tree stays alive until the differences are
    // printed. Doc() must already exist, or its 5 MB would count as part of the tree.
    std::size_t live = HeapCount::Live(), heap = HeapCount::MallocInUse();
    auto tree = parse();
    benchmark::DoNotOptimize(tree);
    double size = static_cast<double>(Doc().size());
    std::printf("tree %-9s %.2f bytes per input byte (%.2f in the C heap)\n", name,
                static_cast<double>(HeapCount::Live() - live) / size,
                static_cast<double>(HeapCount::MallocInUse() - heap) / size);
}

// The names matter: main looks up the times as library, underscore, then Parse or Write, so a
// renamed function drops out of the comparison.
TAVREL_BENCH(Tavrel_Parse);
TAVREL_BENCH(RapidJson_Parse);
TAVREL_BENCH(Nlohmann_Parse);
TAVREL_BENCH(Tavrel_Write);
TAVREL_BENCH(RapidJson_Write);
TAVREL_BENCH(Nlohmann_Write);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Only the aggregates are worth reading in the table.
    benchmark::AddCustomContext("figures", "fastest of 5");
    std::printf("document: %.2f MB\n", static_cast<double>(Doc().size()) / (1 << 20));
    PrintTree("Tavrel", [] { return Json::Parse(Doc()); });
    // The document owns the pool its values live in, so the whole document is returned to keep the
    // tree alive while it is counted.
    PrintTree("RapidJson", [] {
        auto d = std::make_unique<CountedDocument>();
        d->Parse(Doc().data(), Doc().size());
        return d;
    });
    PrintTree("Nlohmann", [] { return nlohmann::json::parse(Doc()); });
    TavrelBench::Collect report;
    benchmark::RunSpecifiedBenchmarks(&report);
    for (const char* op : {"Parse", "Write"}) {
        // A benchmark excluded by a command-line filter has no positive time, and its comparison
        // is skipped. A ratio under 1 means ours is faster: 20 ms against 25 ms prints 0.80x.
        double ours = report.fastest[std::string("Tavrel_") + op];
        for (const char* peer : {"RapidJson", "Nlohmann"}) {
            double theirs = report.fastest[std::string(peer) + "_" + op];
            if (ours > 0 && theirs > 0)
                std::printf("%s: ours %.2f ms, %s %.2f ms, ratio %.2fx\n", op, ours, peer, theirs, ours / theirs);
        }
    }
    benchmark::Shutdown();
    return 0;
}
