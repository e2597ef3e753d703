/*
 * Makes random edits to one small pool of records on two devices, syncs both through a local
 * service round after round, and checks that they end up equal. Each edit is also noted in the
 * test's own map of newest versions and list of log ids, so the result is compared with a separate
 * account of what was done. Edits are made both before a sync and while its requests are under
 * way, and each round settles before the next begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "SyncHarness.h"
#include "core/Doc.h"
#include "core/J.h"

namespace SyncTest {
namespace {

using Tavrel::Core::Doc;
using Tavrel::Core::DocPtr;

// Two devices of one account syncing through the stand-in while both keep editing the same
// records, with a connection dropped now and then.
class Soak : public StandInHarness {
protected:
    struct Side {
        fs::path dir;
        Tavrel::Core::Db db;
        // Points at the fixture's time, so both devices read one clock and moving it moves both.
        std::int64_t* clockAt;
        // The lambda keeps this object's address, so a Side must stay where it is; the fixture
        // holds each one through a unique_ptr.
        Tavrel::Core::Clock clock{std::make_shared<Tavrel::Core::FixedTimeZone>(0), 4, [this] { return *clockAt; }};
        // Declared after the database and clock they are built from, so the store and engine are
        // destroyed before them.
        std::unique_ptr<Tavrel::Core::Store> store;
        std::unique_ptr<Tavrel::Core::Engine> engine;
        std::unique_ptr<FakeDevice> device;
        Sync* sync = nullptr;
        std::vector<std::string> logIds;
        int nextLog = 0;

        Side(const fs::path& d, std::int64_t* at) : dir(d), clockAt(at) {}
    };

    void SetUp() override {
        StandInHarness::SetUp();
        service_.AddAccount({"ann@tavrel.test", "Ann", "approved", nullptr, ""});
        scene_ = std::make_unique<Tavrel::Platform::Scene>(time_);
        for (const char* name : {"a", "b"}) {
            // Each device has its own folder for its store, preferences and token key, leaving the
            // service and the clock as what they share.
            fs::create_directories(dir_ / name);
            auto side = std::make_unique<Side>(dir_ / name, &at_);
            side->store = std::make_unique<Tavrel::Core::Store>(side->dir / "tavrel", side->db, [this] { return at_; });
            side->engine = std::make_unique<Tavrel::Core::Engine>(side->db, side->clock);
            // Entries reported by the engine are dropped, so the log ids counted at the end are
            // those Edit makes.
            side->engine->OnLog = [](const Tavrel::Core::LogEntry&) {};
            side->device = std::make_unique<FakeDevice>(side->dir);
            side->sync = scene_->Create(name)->Add<Sync>(*side->device, side->dir / "token.key");
            side->sync->Init(side->db, *side->store, *side->engine, side->clock);
            sides_.push_back(std::move(side));
        }
        Frame();
        for (auto& s : sides_) {
            s->sync->StartSignIn();
            s->sync->HandleDeepLink(service_.SignIn(s->device->Opened.back(), "ann@tavrel.test"));
            Settle();
            ASSERT_EQ(s->sync->Status, State::Approved);
        }
    }
    void Settle() {
        // The sleep gives the transfers real time to finish. The limit ends a stuck run after at
        // least 20 seconds (100000 times 200 microseconds), and the check below then reports the
        // leftover routines.
        for (int i = 0; i < 100000 && (scene_->Routines().Count() > 0 || Transfers() > 0); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_EQ(scene_->Routines().Count(), 0);
    }
    int Transfers() const {
        int n = 0;
        for (auto& s : sides_) n += s->sync->Transfers();
        return n;
    }

    // One edit of a random record of the shared pool, remembered with the stamp it got.
    void Edit(Side& s) {
        // With just 24 ids for both devices, edits of the same record collide often.
        std::string id = "t_" + std::to_string(pick_(rng_) % 24);
        // The time moves on by 1 to 3 before each edit, so no two edits share a stamp and the
        // newest is never in doubt.
        at_ += 1 + static_cast<std::int64_t>(pick_(rng_) % 3);
        DocPtr old = s.db.Get("task", id);
        DocPtr stored;
        // About one in five edits of a live record deletes it. The deleted record can still be
        // fetched, and a later edit brings it back by clearing the flag.
        if (old && !old->Deleted && pick_(rng_) % 5 == 0) {
            s.db.Delete("task", id, at_);
            stored = s.db.Get("task", id);
        } else {
            DocPtr doc = old ? old->Copy() : std::make_shared<Doc>("task", id);
            doc->Deleted = false;
            doc->Set("title", "edit " + std::to_string(++edits_));
            s.db.Put(doc, at_);
            // Relies on Put writing the new stamp into the object it was given.
            stored = doc;
        }
        // A first edit creates the entry with stamp 0, which any real stamp exceeds.
        auto& best = latest_[id];
        ASSERT_NE(best.first, stored->UpdatedAt) << "the pool's stamps are meant to be unique";
        if (stored->UpdatedAt > best.first) best = {stored->UpdatedAt, Fingerprint(*stored)};

        Tavrel::Core::LogEntry e;
        // The folder name keeps the ids of the two devices apart, as in "l_a0" and "l_b0".
        e.Id = "l_" + std::string(s.dir.filename()) + std::to_string(s.nextLog++);
        e.At = at_;
        e.Type = "task.edit";
        e.Day = "2024-06-01";
        e.Data = Json::NewMap();
        s.store->AppendLog(e);
        s.logIds.push_back(e.Id);
    }
    // The stamp is included, so two records with the same text but different edit times count as
    // different.
    static std::string Fingerprint(const Doc& d) {
        return std::to_string(d.UpdatedAt) + (d.Deleted ? " deleted " : " live ") + Json::Write(d.Data);
    }
    static std::map<std::string, std::string> Contents(const Side& s) {
        std::map<std::string, std::string> out;
        // Deleted records are included, so a deletion that reached just one device shows up as a
        // difference.
        for (const DocPtr& d : s.db.All("task", true)) out[d->Id] = Fingerprint(*d);
        return out;
    }

    std::vector<std::unique_ptr<Side>> sides_;
    std::int64_t at_ = kNow;
    std::mt19937 rng_{20240601};
    std::uniform_int_distribution<int> pick_{0, 1 << 20};
    int edits_ = 0;
    std::map<std::string, std::pair<std::int64_t, std::string>> latest_;  // by id: stamp, fingerprint
};

TEST_F(Soak, TwoDevicesEditingThroughTwoHundredRoundsEndEqualWithNothingLost) {
    routes_.SetPage(3);  // "more" replies on most rounds
    Side& a = *sides_[0];
    Side& b = *sides_[1];
    for (int round = 0; round < 200; ++round) {
        for (Side* s : {&a, &b})
            for (int i = pick_(rng_) % 4; i > 0; --i) Edit(*s);
        // Hits rounds 5, 22, 39 and so on up to 192, twelve in all. The round goes on as usual,
        // and what the dropped request carried must get through later.
        if (round % 17 == 5) service_.FailNext("/api/app/sync", Fault::Dropped());
        a.sync->SyncNow();
        b.sync->SyncNow();
        // Edits while the requests are under way.
        for (int f = pick_(rng_) % 4; f > 0; --f) Frame();
        // This edit may come after the request's contents were gathered, so it must stay waiting
        // and not be marked as sent with them.
        Edit(pick_(rng_) % 2 ? a : b);
        Settle();
    }
    // Quiet now: a few syncs carry the last edits across.
    for (int i = 0; i < 4; ++i)
        for (Side* s : {&a, &b}) {
            // Each device settles before the other starts, so the second receives what the first
            // has just sent; the next pass brings the second's changes back.
            s->sync->SyncNow();
            Settle();
        }

    for (Side* s : {&a, &b}) {
        EXPECT_EQ(s->sync->Waiting(), 0);
        EXPECT_EQ(s->sync->LastError, "");
    }
    auto inA = Contents(a), inB = Contents(b);
    EXPECT_EQ(inA, inB);
    std::map<std::string, std::string> expected;
    for (auto& [id, best] : latest_) expected[id] = best.second;
    EXPECT_EQ(inA, expected) << "the newest edit of every record wins on both devices";
    auto served = routes_.Docs("ann@tavrel.test");
    EXPECT_EQ(served.size(), expected.size());

    std::vector<std::string> sent = routes_.Logs("ann@tavrel.test");
    std::vector<std::string> made = a.logIds;
    made.insert(made.end(), b.logIds.begin(), b.logIds.end());
    // Entries of both devices arrive interleaved, so order is ignored; sorted lists still expose a
    // lost or repeated id.
    std::sort(sent.begin(), sent.end());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(sent, made) << "every log entry arrived exactly once";
    // Each round makes one edit under way and three more on average, about 800 in all, so a total
    // of 400 or less would mean the loop did too little.
    EXPECT_GT(made.size(), 400u);
    EXPECT_EQ(routes_.Oversized(), 0);
}

}  // namespace
}  // namespace SyncTest
