/*
 * Accepts HTTP connections on the loopback address, parses one request from each, passes it to the
 * handler and sends back the reply. Start opens the socket and launches the acceptor thread, which
 * gives each connection a worker running Serve: read, handle, write, close. The mutex guards the
 * list of open sockets and the list of workers, and the atomic stopping flag tells the threads to
 * finish. Stop depends on its order: the acceptor ends first, then open sockets are shut down,
 * then the workers are joined.
 */
#include "service/Server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/Uri.h"

namespace Tavrel::Service {

namespace {

constexpr std::size_t MaxHead = 64 * 1024;
// 64 MiB, or 67108864 bytes, compared with the declared length before the rest of the body is
// read.
constexpr std::size_t MaxBody = 64u << 20;

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return std::string(s);
}

const char* Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // A code without a case, such as 413, still gets a word, so the status line keeps its three
    // parts.
    default: return "Status";
    }
}

// A send may take only part of the data, so the loop drops what went out and sends the rest.
// MSG_NOSIGNAL turns a peer that has gone into a failed call instead of a SIGPIPE that would end
// the process.
bool SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// The name is looked up as given, so it has to be in lower case already. A missing header and an
// empty one both come back as an empty string.
std::string Request::Header(std::string_view lowerName) const {
    auto it = Headers.find(std::string(lowerName));
    return it == Headers.end() ? std::string() : it->second;
}

Server::Server(Handler handler) : handler_(std::move(handler)) {}

Server::~Server() { Stop(); }

std::string Server::Unescape(std::string_view text, bool plusIsSpace) {
    std::string s(text);
    // Pluses are replaced before the unescaping, so a plus that was itself escaped is not mistaken
    // for a space.
    if (plusIsSpace)
        for (char& c : s)
            if (c == '+') c = ' ';
    return Platform::Uri::Unescape(s);
}

bool Server::Start(int port) {
    // A second Start while listening changes nothing and keeps the first port.
    if (listen_ >= 0) return true;
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0) return false;
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t len = sizeof addr;
    // getsockname reads the address back because port 0 lets the system choose; port_ then holds
    // the real number. A failure in any of the three calls closes the socket and resets listen_,
    // so Start can be tried again.
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 64) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listen_);
        listen_ = -1;
        return false;
    }
    port_ = ntohs(addr.sin_port);
    stopping_ = false;
    acceptor_ = std::thread([this] { Accept(); });
    return true;
}

void Server::Stop() {
    if (listen_ < 0) return;
    stopping_ = true;
    ::shutdown(listen_, SHUT_RDWR);  // wakes the blocked accept
    // The acceptor is joined before the socket is closed, so accept4 never runs on a closed or
    // reused descriptor, and no worker can be added after this point.
    if (acceptor_.joinable()) acceptor_.join();
    ::close(listen_);
    listen_ = -1;
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        // Shutting the sockets down wakes workers blocked in recv or send. The thread list is
        // swapped out so the joins happen without the lock, which each worker needs in order to
        // finish; joining under it would deadlock.
        for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
        workers.swap(workers_);
    }
    for (auto& w : workers)
        if (w.joinable()) w.join();
}

void Server::Accept() {
    while (!stopping_) {
        int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // An interrupted call or a connection dropped before it was accepted is retried; other
            // errors end the loop.
            if (stopping_ || (errno != EINTR && errno != ECONNABORTED)) break;
            continue;
        }
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(fd);
            break;
        }
        // The socket is listed before its worker starts, so the worker finds it there when it
        // removes it.
        open_.push_back(fd);
        workers_.emplace_back([this, fd] { Serve(fd); });
    }
}

void Server::Serve(int fd) {
    Request request;
    if (ReadRequest(fd, request)) {
        Reply reply = handler_(request);
        if (!reply.Drop && !stopping_) Write(fd, reply);
    }
    {
        std::lock_guard lock(mutex_);
        // The descriptor leaves the list before it is closed. Otherwise Stop could shut down an
        // unrelated file that had been given the same number.
        open_.erase(std::remove(open_.begin(), open_.end(), fd), open_.end());
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

bool Server::ReadRequest(int fd, Request& out) {
    std::string data;
    std::size_t headEnd = std::string::npos;
    char buf[16384];
    while (headEnd == std::string::npos) {
        // Checked only until the blank line is found, so body bytes that arrive together with the
        // end of the head do not count against the limit.
        if (data.size() > MaxHead) return false;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        data.append(buf, static_cast<std::size_t>(n));
        headEnd = data.find("\r\n\r\n");
    }
    std::string_view head(data.data(), headEnd);
    std::size_t lineEnd = head.find("\r\n");
    std::string_view first = head.substr(0, lineEnd);
    // The first line needs two spaces: "GET /a?x=1 HTTP/1.1" gives the method "GET", the target
    // "/a?x=1" and the path "/a".
    std::size_t a = first.find(' ');
    std::size_t b = a == std::string_view::npos ? a : first.find(' ', a + 1);
    if (b == std::string_view::npos) return false;
    out.Method = std::string(first.substr(0, a));
    out.Target = std::string(first.substr(a + 1, b - a - 1));
    std::size_t q = out.Target.find('?');
    out.Path = Unescape(out.Target.substr(0, q), false);
    if (q != std::string::npos) {
        std::string_view query(out.Target);
        query.remove_prefix(q + 1);
        while (!query.empty()) {
            std::size_t amp = query.find('&');
            std::string_view piece = query.substr(0, amp);
            std::size_t eq = piece.find('=');
            // Pieces without "=" or with an empty name are skipped, and a repeated name keeps its
            // last value. Splitting comes before unescaping, so an escaped "&" or "=" stays inside
            // its value.
            if (eq != std::string_view::npos && eq > 0)
                out.Query[Unescape(piece.substr(0, eq), true)] = Unescape(piece.substr(eq + 1), true);
            if (amp == std::string_view::npos) break;
            query.remove_prefix(amp + 1);
        }
    }
    std::size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        std::size_t end = head.find("\r\n", pos);
        if (end == std::string_view::npos) end = head.size();
        std::string_view line = head.substr(pos, end - pos);
        std::size_t colon = line.find(':');
        if (colon != std::string_view::npos)
            out.Headers[Lower(std::string(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
        pos = end + 2;
    }
    std::size_t length = 0;
    std::string cl = out.Header("content-length");
    // No Content-Length means a length of 0 and an empty body; a value that does not start with a
    // number, or does not fit, refuses the request.
    if (!cl.empty() && std::from_chars(cl.data(), cl.data() + cl.size(), length).ec != std::errc()) return false;
    if (length > MaxBody) return false;
    out.Body = data.substr(headEnd + 4);
    while (out.Body.size() < length) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        out.Body.append(buf, static_cast<std::size_t>(n));
    }
    // The body already has at least this many bytes, so this only cuts what was received beyond
    // the declared length.
    out.Body.resize(length);
    return true;
}

void Server::Write(int fd, const Reply& reply) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.Status) + " " + Reason(reply.Status) + "\r\n";
    if (!reply.Type.empty()) head += "Content-Type: " + reply.Type + "\r\n";
    for (auto& [name, value] : reply.Headers) head += name + ": " + value + "\r\n";
    head += "Content-Length: " + std::to_string(reply.Body.size()) + "\r\nConnection: close\r\n\r\n";
    if (SendAll(fd, head)) SendAll(fd, reply.Body);
}

}  // namespace Tavrel::Service
