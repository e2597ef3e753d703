/*
 * Runs web requests side by side on one libcurl multi handle. Start checks the address, sets up an
 * easy handle and keeps it in a Live record, while the caller gets a shared Transfer to poll. Step
 * drives the sockets and hands each ended transfer to Finish, which fills in the outcome, frees
 * the handles and sets Done. Requests still running when the Http object dies end as cancelled.
 */
#include "platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace Tavrel::Platform {

namespace {

// curl_global_init is process-wide, so it runs once however many Http objects are made.
std::once_flag curlReady;

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
    // char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The scheme and host of an address as libcurl itself reads them, so the check cannot be
// fooled by a form that a simpler reading would take differently.
bool SchemeAndHost(std::string_view url, std::string& scheme, std::string& host) {
    CURLU* u = curl_url();
    if (!u) return false;
    std::string text(url);
    // With flags of 0 an address without a scheme is an error, not a guess, so such addresses are
    // refused.
    bool ok = curl_url_set(u, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
    char* part = nullptr;
    if (ok && curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
        scheme = Lower(part);
        curl_free(part);
    } else {
        ok = false;
    }
    part = nullptr;
    if (ok && curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = Lower(part);
        curl_free(part);
    } else {
        ok = false;
    }
    curl_url_cleanup(u);
    return ok;
}

}  // namespace

// Held by unique_ptr so that its address stays fixed while live_ grows: libcurl keeps raw pointers
// to the record, its body and its error buffer.
struct Http::Live {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::shared_ptr<Transfer> result;
    std::string body;  // must outlive the transfer: libcurl reads it in place
    std::size_t maxBytes = MaxReplyBytes;
    char error[CURL_ERROR_SIZE] = {};

    static std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
        auto* live = static_cast<Live*>(user);
        std::string& body = live->result->Body;
        std::size_t n = size * count;
        // Any count other than n tells libcurl that the write failed. With a limit of 100 and 90
        // bytes held, a chunk of 20 is dropped whole, not trimmed to fit.
        if (body.size() + n > live->maxBytes) return 0;  // libcurl then fails the transfer
        body.append(data, n);
        return n;
    }
};

Http::Http() {
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

// Each easy handle leaves the multi handle before it is cleaned up, and the multi handle goes
// last. Callers may still hold the Transfer, so it is marked done and failed for them.
Http::~Http() {
    for (auto& live : live_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), live->easy);
        curl_easy_cleanup(live->easy);
        curl_slist_free_all(live->headers);
        live->result->Failed = true;
        live->result->Error = "cancelled";
        live->result->Done = true;
    }
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

bool Http::Allowed(std::string_view url) {
    std::string scheme, host;
    if (!SchemeAndHost(url, scheme, host)) return false;
    if (scheme == "https") return true;
    return scheme == "http" && (host == "127.0.0.1" || host == "[::1]" || host == "::1" || host == "localhost");
}

// The result is never null: a request that cannot start comes back already Done and Failed, so
// callers need only one way of checking.
Http::TransferPtr Http::Start(Request request) {
    auto result = std::make_shared<Transfer>();
    auto fail = [&](const char* why) {
        result->Failed = true;
        result->Error = why;
        result->Done = true;
        return result;
    };
    if (!multi_) return fail("no transfer engine");
    if (!Allowed(request.Url)) return fail("address refused: only https, or http to this machine");

    auto live = std::make_unique<Live>();
    live->result = result;
    live->body = std::move(request.Body);
    // A request can lower the reply limit but not raise it.
    live->maxBytes = std::min(request.MaxBytes, MaxReplyBytes);
    live->easy = curl_easy_init();
    if (!live->easy) return fail("no transfer handle");
    CURL* e = live->easy;

    std::string scheme, host;
    SchemeAndHost(request.Url, scheme, host);
    curl_easy_setopt(e, CURLOPT_URL, request.Url.c_str());
    // Pins the transfer to the scheme that was checked. With redirects off, a 3xx reply simply
    // ends the transfer with that status.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, scheme == "https" ? "https" : "http");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // libcurl takes 0 as no time limit, so the least value is 1 ms: TimeoutSeconds of 0 gives
    // 0.001 * 1000 = 1.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(0.001, request.TimeoutSeconds) * 1000));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Live::Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, live.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, live->error);

    std::string method = request.Method.empty() ? "GET" : request.Method;
    if (request.HasBody || method != "GET") {
        // The size is given outright because a body may hold zero bytes. A method such as DELETE
        // without a body sends one of length 0.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(live->body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, live->body.data());
    }
    if (method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method != "POST") {
        // Only the verb changes: a PUT takes the same path as a POST with another word in the
        // request line.
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    // No "Expect: 100-continue" round trip, and no content type unless the caller gives one.
    live->headers = curl_slist_append(live->headers, "Expect:");
    bool typed = false;
    for (auto& [name, value] : request.Headers) {
        if (Lower(name) == "content-type") typed = true;
        std::string line = name + ": " + value;
        live->headers = curl_slist_append(live->headers, line.c_str());
    }
    // libcurl adds a form content type to post data by itself; a name with nothing after the colon
    // removes it.
    if (!typed) live->headers = curl_slist_append(live->headers, "Content-Type:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, live->headers);

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        // The record is not in live_ yet, so neither Finish nor the destructor would free these.
        curl_slist_free_all(live->headers);
        curl_easy_cleanup(e);
        return fail("transfer not started");
    }
    live_.push_back(std::move(live));
    return result;
}

void Http::Step() {
    if (!multi_ || live_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(live_.begin(), live_.end(), [&](auto& l) { return l->easy == msg->easy_handle; });
        if (it == live_.end()) continue;
        // Taken out of the list first, so Active no longer counts it. The result code is passed by
        // value, as msg does not outlive the handle's removal in Finish.
        std::unique_ptr<Live> live = std::move(*it);
        live_.erase(it);
        Finish(*live, msg->data.result);
    }
}

void Http::Finish(Live& live, int curlCode) {
    Transfer& t = *live.result;
    // Any HTTP reply counts as success here: a 404 gives Status 404 with Failed still false.
    if (curlCode == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(live.easy, CURLINFO_RESPONSE_CODE, &status);
        t.Status = status;
    } else {
        t.Failed = true;
        t.Error = live.error[0] ? live.error : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    }
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), live.easy);
    curl_easy_cleanup(live.easy);
    curl_slist_free_all(live.headers);
    live.easy = nullptr;
    live.headers = nullptr;
    t.Done = true;
}

}  // namespace Tavrel::Platform
