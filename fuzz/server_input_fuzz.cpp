// Fuzz target: the server's own parsers of outside input. The first byte picks one:
// - a Cookie header: each cookie asked for is found as written, never with a ';' in it;
// - the accounts file: refused with a message that names the file and a line from 1, or read
//   into accounts of valid names that, written out again, read back the same.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/cli.h"
#include "fuzz/check.h"
#include "server/accounts.h"
#include "server/http_rules.h"

namespace {

void cookies(std::string_view given) {
  srv::Request req{srv::http::verb::get, "/", 11};
  req.set(srv::http::field::cookie, boost::beast::string_view(given.data(), given.size()));
  // The header as the request holds it (Beast trims the blanks around a field's value).
  const std::string stored(req[srv::http::field::cookie]);
  const std::string_view header(stored);
  // Ask for every name the header appears to hold, and for one it cannot.
  size_t at = 0;
  while (at <= header.size()) {
    const size_t end = std::min(header.find(';', at), header.size());
    std::string_view pair = header.substr(at, end - at);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    const size_t eq = pair.find('=');
    if (eq != std::string_view::npos) {
      const auto value = srv::cookie_value(req, pair.substr(0, eq));
      FUZZ_CHECK(value.has_value());
      FUZZ_CHECK(value->find(';') == std::string::npos);
      FUZZ_CHECK(header.find(std::string(pair.substr(0, eq)) + "=" + *value) !=
                 std::string_view::npos);
    }
    at = end + 1;
  }
  FUZZ_CHECK(!srv::cookie_value(req, "no;such").has_value());
}

void accounts(std::string_view text) {
  std::vector<srv::Account> read;
  try {
    read = srv::parse_accounts(text, "f");
  } catch (const con::UserError& e) {
    const std::string message = e.what();
    FUZZ_CHECK(message.starts_with("f:") && message.size() > 2 && message[2] >= '1' &&
               message[2] <= '9');
    return;
  }
  for (const srv::Account& a : read) FUZZ_CHECK(srv::valid_account_name(a.name));
  const std::vector<srv::Account> again = srv::parse_accounts(srv::format_accounts(read), "f");
  FUZZ_CHECK(again.size() == read.size());
  for (size_t i = 0; i < read.size(); ++i) {
    FUZZ_CHECK(again[i].name == read[i].name && again[i].hash == read[i].hash);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    // Beast takes no line ends inside a field's value.
    if (input.find_first_of("\r\n") == std::string_view::npos) cookies(input);
  } else {
    accounts(input);
  }
  return 0;
}
