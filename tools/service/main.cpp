// tavrel-service [PORT]: the local stand-in service on 127.0.0.1 for trying the app, with one
// approved account ("trial@tavrel.test") that syncs, keeps photos and counts live focus
// sessions. Prints its site and runs until standard input closes.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "service/LiveRoutes.h"
#include "service/LocalService.h"
#include "service/SocialRoutes.h"
#include "service/SyncRoutes.h"

int main(int argc, char** argv) {
    int port = 0;
    if (argc > 1 && std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), port).ec != std::errc()) {
        std::fprintf(stderr, "usage: tavrel-service [PORT]\n");
        return 2;
    }
    Tavrel::Service::LocalService service;
    Tavrel::Service::SyncRoutes routes(service);
    Tavrel::Service::LiveRoutes live(service);
    Tavrel::Service::SocialRoutes social(service);
    // The trial account stands on the weekly board between two others once it has a username.
    social.SetBoard("week", {{"", "mina", "a2", "", 12, 940}, {"trial@tavrel.test", "", "", "", 5, 310},
                             {"", "reza", "a5", "", 3, 120}});
    service.AddAccount({"trial@tavrel.test", "Trial", "approved", nullptr, ""});
    if (!service.Start(port)) {
        std::fprintf(stderr, "tavrel-service: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("%s\n", service.Site().c_str());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    service.Stop();
    return 0;
}
