// A web server on 127.0.0.1 for end-to-end scripts: answers every GET with the bytes of one file.
//
//   loopback_server FILE PORT_FILE [SECONDS]
//
// Listens on a port of the system's choosing and writes it to PORT_FILE once it listens (written
// aside and renamed, so a reader never sees half a number). Stops after SECONDS (default 120),
// so a forgotten server cannot outlive its test for long.
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: loopback_server FILE PORT_FILE [SECONDS]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "loopback_server: cannot read %s\n", argv[1]);
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string body = text.str();
  const int seconds = argc > 3 ? std::stoi(argv[3]) : 120;

  httplib::Server server;
  server.set_keep_alive_max_count(1);
  server.Get(".*", [&body](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    std::fprintf(stderr, "loopback_server: cannot listen on 127.0.0.1\n");
    return 2;
  }
  const std::string portFile = argv[2];
  {
    std::ofstream out(portFile + ".tmp");
    out << port << "\n";
  }
  std::rename((portFile + ".tmp").c_str(), portFile.c_str());
  std::thread stopper([&server, seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    server.stop();
  });
  stopper.detach();
  server.listen_after_bind();
  return 0;
}
