/*
 * Holds the rules for HTTP messages that the server's other code relies on. On the way out,
 * make_response() builds an answer and puts the strict headers on it; on the way in, small readers
 * take the path, a header, a cookie or the origin from a request. The functions keep no state
 * between calls.
 */
#include "server/http_rules.h"

namespace srv {

void set_strict_headers(Response& res, bool tls, std::string_view style_nonce) {
  // The terminal (xterm.js) colours each cell by its style attribute and sizes its rows by style
  // elements of its own: those carry the page's nonce, and style attributes are let in (they
  // run nothing; scripts stay the server's files alone).
  std::string styles = "style-src 'self'";
  // With the nonce "abc" both lists read 'self' 'nonce-abc'. Browsers that know style-src-elem and
  // style-src-attr use those; others fall back on style-src.
  if (!style_nonce.empty()) {
    const std::string own = "'self' 'nonce-" + std::string(style_nonce) + "'";
    styles = "style-src " + own + "; style-src-elem " + own + "; style-src-attr 'unsafe-inline'";
  }
  res.set("Content-Security-Policy",
          "default-src 'none'; script-src 'self'; " + styles +
              "; img-src 'self'; font-src 'self'; connect-src 'self'; form-action 'self'; "
              "base-uri 'none'; frame-ancestors 'none'");
  res.set("X-Content-Type-Options", "nosniff");
  res.set("X-Frame-Options", "DENY");
  res.set("Referrer-Policy", "no-referrer");
  res.set("Cross-Origin-Opener-Policy", "same-origin");
  res.set("Cross-Origin-Resource-Policy", "same-origin");
  res.set(http::field::cache_control, "no-store");
  // A year in seconds (365 days); browsers heed this header over HTTPS only.
  if (tls) res.set("Strict-Transport-Security", "max-age=31536000");
  res.set(http::field::server, "tallowaybook-server");
}

Response make_response(http::status status, std::string body, std::string_view type,
                       const Request& req, bool tls) {
  Response res{status, req.version()};
  set_strict_headers(res, tls);
  res.set(http::field::content_type, boost::beast::string_view(type.data(), type.size()));
  res.keep_alive(req.keep_alive());
  res.body() = std::move(body);
  // Sets Content-Length from the body, so it must come after the body is in place.
  res.prepare_payload();
  return res;
}

std::string_view target_path(const Request& req) {
  std::string_view target(req.target().data(), req.target().size());
  // Without a '?' find gives npos and the whole target is kept. The view points into `req` and
  // must not outlive it.
  return target.substr(0, target.find('?'));
}

std::string header(const Request& req, std::string_view name) {
  const auto it = req.find(boost::beast::string_view(name.data(), name.size()));
  // A missing header and an empty one look the same to the caller.
  return it == req.end() ? std::string() : std::string(it->value());
}

std::optional<std::string> cookie_value(const Request& req, std::string_view name) {
  // Cookie: a=1; b=2 (RFC 6265 section 4.2.1); several Cookie fields are taken in turn.
  for (auto it = req.find(http::field::cookie);
       it != req.end() && it->name() == http::field::cookie; ++it) {
    std::string_view rest(it->value().data(), it->value().size());
    while (!rest.empty()) {
      const size_t end = rest.find(';');
      std::string_view pair = rest.substr(0, end);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
      // Split at the first '=' only, so "sid=x=y" gives the value "x=y"; a pair without one is
      // passed over.
      const size_t eq = pair.find('=');
      if (eq != std::string_view::npos && pair.substr(0, eq) == name) {
        return std::string(pair.substr(eq + 1));
      }
    }
  }
  return std::nullopt;
}

std::string cookie_header(std::string_view name, std::string_view value, bool tls, long max_age_s) {
  // The value is not escaped, so it must hold no semicolon. A max_age_s of 0 makes the browser
  // drop the cookie.
  std::string cookie = std::string(name) + "=" + std::string(value) +
                       "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" + std::to_string(max_age_s);
  if (tls) cookie += "; Secure";
  return cookie;
}

bool from_origin(const Request& req, std::string_view origin) {
  const auto it = req.find(http::field::origin);
  // A request without an Origin header does not pass, and the comparison is exact, scheme and port
  // included.
  return it != req.end() && std::string_view(it->value().data(), it->value().size()) == origin;
}

std::string own_origin(const Request& req, bool tls, std::string_view configured) {
  if (!configured.empty()) return std::string(configured);
  const auto host = req.find(http::field::host);
  if (host == req.end()) return {};
  return std::string(tls ? "https://" : "http://") + std::string(host->value());
}

}  // namespace srv
