#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Tavrel::Service {

// One HTTP request as the server read it. Header names are lower case; Path is the target
// without its query, Query the query's parameters, unescaped.
struct Request {
    std::string Method;
    std::string Target;
    std::string Path;
    std::map<std::string, std::string> Query;
    std::map<std::string, std::string> Headers;
    std::string Body;

    std::string Header(std::string_view lowerName) const;
};

struct Reply {
    int Status = 200;
    std::string Body;
    std::string Type = "application/json";
    std::vector<std::pair<std::string, std::string>> Headers;
    bool Drop = false;  // close the connection without answering
};

// A small HTTP/1.1 server on the loopback address only, for tests and local trials. Every
// connection gets its own thread and one request; the handler may block (a slow reply) without
// holding up other connections. Answers close the connection.
class Server {
public:
    using Handler = std::function<Reply(const Request&)>;

    explicit Server(Handler handler);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens on 127.0.0.1 at the given port, or a free one for 0.
    bool Start(int port = 0);
    // Stops listening, cuts open connections and waits for their threads.
    void Stop();
    int Port() const { return port_; }

    static std::string Unescape(std::string_view text, bool plusIsSpace);

private:
    void Accept();
    void Serve(int fd);
    static bool ReadRequest(int fd, Request& out);
    static void Write(int fd, const Reply& reply);

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<int> open_;
};

}  // namespace Tavrel::Service
