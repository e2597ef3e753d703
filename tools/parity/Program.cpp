/*
 * Turns a case file into a result file. Main reads and parses the input, hands it to Run, and
 * replaces the output only once Run has returned the whole result. Run loads the documents into
 * one store that all cases share, then evaluates the cases in input order. Errors travel up as
 * exceptions, gaining the input path and case index on the way, and end in Main as one line on
 * standard error.
 */
#include "parity/Program.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "core/Db.h"
#include "core/Doc.h"
#include "core/J.h"
#include "parity/CaseEvaluator.h"
#include "parity/TextFile.h"

namespace Tavrel::Parity {

using namespace Tavrel::Core;

namespace {

ListPtr ArrayOf(const MapPtr& root, const char* key, const std::string& source) {
    ListPtr list = J::List(root, key);
    if (!list) throw ParityError(source + ": \"" + key + "\" is missing or not an array");
    return list;
}

}  // namespace

int Program::Main(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tavrel-parity IN.json OUT.json\n");
        return 2;
    }
    try {
        const std::string& in = args[0];
        std::string text = TextFile::Read(in);
        Json root;
        try {
            // Parser errors are rethrown with the input's path in front, since the parser sees
            // only the text.
            root = Json::Parse(text);
        } catch (const JsonError& e) {
            throw ParityError(in + ": " + e.what());
        }
        MapPtr output = Run(root, in);
        TextFile::Replace(args[1], Json::Write(Json(output), false));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrel-parity: %s\n", e.what());
        return 1;
    }
}

MapPtr Program::Run(const Json& root, const std::string& source) {
    if (!root.IsMap()) throw ParityError(source + ": the root is not an object");
    const MapPtr& input = root.AsMap();
    // Cut to the low 32 bits, not saturated.
    auto offset = static_cast<std::int32_t>(J::Long(input, "offsetMinutes", 0));
    ListPtr docs = ArrayOf(input, "docs", source);
    ListPtr cases = ArrayOf(input, "cases", source);

    // The store gets copies: a rule's read may add an empty "schedule" map to a task's data, and
    // the output must repeat the documents exactly as they were read.
    Db db;
    for (const Json& element : *docs) {
        // Elements that are no object, or that FromWire rejects, stay out of the store but still
        // appear in the output's "docs".
        if (!element.IsMap()) continue;
        if (DocPtr doc = Doc::FromWire(Json::Clone(element).AsMap())) db.Load(doc);
    }

    auto results = Json::NewList(cases->size());
    for (std::size_t i = 0; i < cases->size(); ++i) {
        const Json& element = (*cases)[i];
        std::string where = source + ": cases[" + std::to_string(i) + "]";
        if (!element.IsNull() && !element.IsMap()) throw ParityError(where + " is neither an object nor null");
        // A null case is a case without "now".
        std::int64_t now = element.IsMap() ? J::Long(element.AsMap(), "now", 0) : 0;
        try {
            results->emplace_back(CaseEvaluator::Evaluate(db, offset, now));
        } catch (const std::exception& e) {
            throw ParityError(where + ": " + e.what());
        }
    }
    return M({"offsetMinutes", std::int64_t{offset}, "docs", docs, "cases", results});
}

// For example, 0.1234567 scales to 123456.7, rounds to 123457 and comes back as 0.123457.
double Program::R6(double v) { return std::round(v * 1000000.0) / 1000000.0; }

MapPtr Program::M(std::initializer_list<Json> kv) {
    // An even count keeps it + 1 inside the list in the loop below.
    if (kv.size() % 2 != 0) throw std::logic_error("Program::M: a key without a value");
    auto map = Json::NewMap(kv.size() / 2);
    for (auto it = kv.begin(); it != kv.end(); it += 2) {
        if (!it->IsString()) throw std::logic_error("Program::M: a key that is not a string");
        map->Set(it->AsString(), *(it + 1));
    }
    return map;
}

}  // namespace Tavrel::Parity
