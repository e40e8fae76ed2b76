// libFuzzer target over the HTTP layer: bytes read as requests one after
// another, as a connection of the server reads them, by beast's request
// parser with the server's header and body limits. A request the parser
// refuses ends the input, as it ends the connection; an exception ends it
// too (the server drops that connection and serves on), so only memory and
// undefined-behaviour faults are findings.

#include "server/http_server.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/parser.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

namespace http = boost::beast::http;

void readRequests(const std::uint8_t* data, std::size_t size) {
  // Bytes arrive 61 at a time, so fields and chunks are cut across reads as
  // a socket cuts them; what the parser has not used stays for the next put.
  std::size_t offset = 0;
  std::size_t available = 0;
  while (offset < size) {
    http::request_parser<http::string_body> parser;
    parser.header_limit(loquen::HttpServer::headerLimit);
    parser.body_limit(loquen::HttpServer::bodyLimit);
    bool receive = available == 0;
    while (!parser.is_done()) {
      boost::beast::error_code error;
      if (receive) {
        if (offset + available >= size) {
          parser.put_eof(error);
          return;
        }
        available = std::min(size - offset, available + 61);
        receive = false;
      }
      const std::size_t used = parser.put(boost::asio::buffer(data + offset, available), error);
      offset += used;
      available -= used;
      if (error == http::error::need_more || (!error && available == 0 && !parser.is_done())) {
        receive = true;
        continue;
      }
      if (error) return;  // refused: the connection ends
    }
    if (!parser.get().keep_alive()) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    readRequests(data, size);
  } catch (const std::exception&) {
  }
  return 0;
}
