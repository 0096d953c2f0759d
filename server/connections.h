// The server's connections, after Boost.Beast's advanced server: a listener that accepts, an
// HTTP connection that reads one request at a time within limits and time-outs and hands it to
// the web application, and a WebSocket connection that joins a window to a program.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include "server/web_app.h"

namespace srv {

// The most connections open at once; more are closed as they come.
constexpr size_t kMaxConnections = 4000;

// Accepts connections on `endpoint` until the I/O context stops: HTTPS when `tls` is given,
// plain HTTP otherwise. Raises boost::system::system_error when the address cannot be bound.
// Returns the port bound (for port 0, the one the system chose).
unsigned short listen(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint,
                      WebApp& app, boost::asio::ssl::context* tls);

}  // namespace srv
