// Parse and write a store-partition-shaped document of about 5 MB with our Json, RapidJSON's DOM
// and nlohmann-json, in one run, and print our time as a ratio to each peer's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>

#include "Fastest.h"
#include "core/Json.h"

using Tavrel::Core::Json;

namespace {

// A partition file: {"v":1,"partition":...,"docs":[records]} with record data as the app stores it.
std::string MakePartition(std::size_t targetBytes) {
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* titles[] = {"\\u0645\\u0637\\u0627\\u0644\\u0639\\u0647 \\u06a9\\u062a\\u0627\\u0628", "Morning run",
                            "\\u0646\\u0648\\u0634\\u06cc\\u062f\\u0646 \\u0622\\u0628", "Practice piano", "Journal"};
    std::string s = R"({"v":1,"partition":"2026-12","docs":[)";
    for (int i = 0; s.size() < targetBytes; ++i) {
        if (i) s += ',';
        char buf[640];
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

const std::string& Doc() {
    static const std::string doc = MakePartition(5 << 20);
    return doc;
}

void Tavrel_Parse(benchmark::State& st) {
    for (auto _ : st) benchmark::DoNotOptimize(Json::Parse(Doc()));
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * Doc().size()));
}
void RapidJson_Parse(benchmark::State& st) {
    for (auto _ : st) {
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
    Json v = Json::Parse(Doc());
    for (auto _ : st) benchmark::DoNotOptimize(Json::Write(v));
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * Doc().size()));
}
void RapidJson_Write(benchmark::State& st) {
    rapidjson::Document d;
    d.Parse(Doc().data(), Doc().size());
    for (auto _ : st) {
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
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * Doc().size()));
}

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
    TavrelBench::Collect report;
    benchmark::RunSpecifiedBenchmarks(&report);
    for (const char* op : {"Parse", "Write"}) {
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
