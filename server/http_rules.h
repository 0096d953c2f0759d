// The rules every response and request of the server follows: the strict headers, the session
// cookie, the origin check, and a request's path and headers as they are read. Pure functions
// over Beast's message types.
#pragma once

#include <boost/beast/http.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace srv {

namespace http = boost::beast::http;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

constexpr std::string_view kSessionCookie = "tk_session";
constexpr std::string_view kSignInCookie = "tk_signin";  // the sign-in form's CSRF token

// Sets the headers every response carries: a Content-Security-Policy that lets in scripts and
// styles from the server only (and the terminal's own style elements by `style_nonce`, when
// given) and no framing, nosniff, no referrer, no caching, and HSTS under TLS.
void set_strict_headers(Response& res, bool tls, std::string_view style_nonce = {});

// A response of `status` with `body` as `type`, the strict headers set.
Response make_response(http::status status, std::string body, std::string_view type,
                       const Request& req, bool tls);

// The request's path: its target without the query ("/api/state?x=1" -> "/api/state").
std::string_view target_path(const Request& req);

// The value of the request's header `name`; "" when it has none.
std::string header(const Request& req, std::string_view name);

// The value of cookie `name` in the request's Cookie headers, if any.
std::optional<std::string> cookie_value(const Request& req, std::string_view name);

// A Set-Cookie value for `name`=`value`: HttpOnly, SameSite=Strict, Path=/, Secure under TLS;
// with `max_age_s` 0 the cookie is removed.
std::string cookie_header(std::string_view name, std::string_view value, bool tls, long max_age_s);

// Whether the request's Origin header names `origin` ("https://school.example:8443"). A
// request without one is refused: browsers send it with every POST and WebSocket upgrade.
bool from_origin(const Request& req, std::string_view origin);

// The origin a request addressed to this server has: `configured` when set (behind a reverse
// proxy), otherwise the scheme and the request's Host header.
std::string own_origin(const Request& req, bool tls, std::string_view configured);

}  // namespace srv
