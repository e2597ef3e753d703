// Display-text preparation (QuillDisplayText::Prepare: rich-text tags, shaping with the standard
// presentation forms, reordering) of typical Persian labels and of a long mixed paragraph, beside
// FriBidi's fribidi_log2vis of the same text, which also reorders, shapes and mirrors. Prints the
// time per character of both and our ratio to FriBidi.
#include <benchmark/benchmark.h>

#include <fribidi.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "quillset/QuillDisplayText.h"

using Quillset::QuillDisplayText;

namespace {

// Labels as the app shows them: titles, buttons, toasts and counters, some with tags.
const std::vector<std::u16string>& Labels() {
    static const std::vector<std::u16string> labels = {
        u"امروز",
        u"کارهای امروز",
        u"<b>تبریک!</b> سطح جدید",
        u"۳ کار مانده",
        u"<color=#E53935>حذف</color>",
        u"ذخیره",
        u"تمرکز ۲۵ دقیقه",
        u"می‌خواهم ورزش کنم",
        u"<size=18>پاداش‌ها</size>",
        u"۱۲۰ سکه",
        u"یادآوری ساعت ۷:۳۰",
        u"رکورد: ۱۴ روز پشت سر هم",
        u"<b>Tavrel</b> برنامه‌ریز روزانه",
        u"هدف (هفتگی)",
        u"تنظیمات",
        u"خوش آمدید، <color=#43A047>سارا</color>!",
    };
    return labels;
}

// A long paragraph mixing Persian, English words, numbers, brackets, punctuation and tags.
const std::u16string& Paragraph() {
    static const std::u16string text = [] {
        const std::u16string pieces[] = {
            u"امروز صبح ساعت ۶:۴۵ بیدار شدم و <b>۳۰ دقیقه</b> دویدم. ",
            u"بعد از صبحانه، فصل ۱۲ کتاب «Atomic Habits» را خواندم (صفحه‌های 140 تا 162). ",
            u"<color=#1E88E5>جلسهٔ تمرکز</color> با Pomodoro 25/5 خیلی کمک کرد؛ ",
            u"سه بار پشت سر هم بدون وقفه کار کردم و ۱۲۰ سکه گرفتم! ",
            u"فردا می‌خواهم <i>برنامهٔ هفتگی</i> را مرتب کنم، email ها را جواب بدهم ",
            u"و ساعت 21:00 یک قسمت از podcast مورد علاقه‌ام را گوش کنم. ",
        };
        std::u16string s;
        while (s.size() < 4000)
            for (const auto& p : pieces) s += p;
        return s;
    }();
    return text;
}

std::u32string Utf32(const std::u16string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        out.push_back(c);
    }
    return out;
}

std::int64_t Chars(const std::vector<std::u16string>& texts) {
    std::int64_t n = 0;
    for (const auto& t : texts) n += static_cast<std::int64_t>(t.size());
    return n;
}

void RunQuill(benchmark::State& st, const std::vector<std::u16string>& texts) {
    for (auto _ : st)
        for (const auto& t : texts) benchmark::DoNotOptimize(QuillDisplayText::Prepare(t));
    st.SetItemsProcessed(st.iterations() * Chars(texts));
}

// The UTF-32 input and the output buffers are made before timing: FriBidi is timed on its own work.
void RunFriBidi(benchmark::State& st, const std::vector<std::u16string>& texts) {
    std::vector<std::u32string> in;
    for (const auto& t : texts) in.push_back(Utf32(t));
    std::vector<FriBidiChar> visual;
    for (auto _ : st) {
        for (const auto& t : in) {
            visual.resize(t.size() + 1);
            FriBidiParType base = FRIBIDI_PAR_ON;
            benchmark::DoNotOptimize(fribidi_log2vis(reinterpret_cast<const FriBidiChar*>(t.data()),
                                                     static_cast<FriBidiStrIndex>(t.size()), &base, visual.data(),
                                                     nullptr, nullptr, nullptr));
        }
    }
    st.SetItemsProcessed(st.iterations() * Chars(texts));
}

void Quill_Labels(benchmark::State& st) { RunQuill(st, Labels()); }
void FriBidi_Labels(benchmark::State& st) { RunFriBidi(st, Labels()); }
void Quill_Paragraph(benchmark::State& st) { RunQuill(st, {Paragraph()}); }
void FriBidi_Paragraph(benchmark::State& st) { RunFriBidi(st, {Paragraph()}); }

// The machine may be busy: each figure is the fastest of ten repetitions, and the repetitions of the
// four runs are interleaved so that a busy spell does not fall on one side only.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
#define QUILL_BENCH(fn) \
    BENCHMARK(fn)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ComputeStatistics("min", Fastest)

QUILL_BENCH(Quill_Labels);
QUILL_BENCH(FriBidi_Labels);
QUILL_BENCH(Quill_Paragraph);
QUILL_BENCH(FriBidi_Paragraph);

// Keeps each run's time per iteration so the figures per character can be printed after the table.
class Collect : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min")
                ns[r.run_name.function_name] = r.GetAdjustedCPUTime() * 1000.0;  // µs; CPU time, less hurt by a busy machine
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);  // a flag given on the command line still wins
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::AddCustomContext("figures", "fastest of 10, interleaved");
    std::printf("labels: %zu texts, %lld characters; paragraph: %zu characters\n", Labels().size(),
                static_cast<long long>(Chars(Labels())), Paragraph().size());
    Collect report;
    benchmark::RunSpecifiedBenchmarks(&report);
    const std::pair<const char*, std::int64_t> cases[] = {{"Labels", Chars(Labels())}, {"Paragraph", Chars({Paragraph()})}};
    for (const auto& [name, chars] : cases) {
        double ours = report.ns[std::string("Quill_") + name], theirs = report.ns[std::string("FriBidi_") + name];
        if (ours > 0 && theirs > 0)
            std::printf("%s: Quillset %.1f ns/char, FriBidi %.1f ns/char, ratio %.2fx (target: at most 1)\n", name,
                        ours / static_cast<double>(chars), theirs / static_cast<double>(chars), ours / theirs);
    }
    benchmark::Shutdown();
    return 0;
}
