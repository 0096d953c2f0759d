/*
 * Carries bytes between the sockets and the web application. A Listener accepts sockets, gives
 * each its own strand and starts an HttpConnection, which goes round through reading the header,
 * the body and sending the answer until keep-alive ends or a step fails. A WebSocket upgrade moves
 * the stream on into a WsConnection, which types keys into a ProgramProcess and queues the
 * program's output for the page. Pending handlers hold a shared_ptr to their object, so a
 * connection goes away by starting no further operation.
 */
#include "server/connections.h"

#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <memory>
#include <optional>

namespace srv {
namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

constexpr auto kRequestTime = std::chrono::seconds(15);  // to send a whole request
// The largest message of keys taken from the page; a longer one fails the read and ends in gone().
constexpr size_t kKeysMessageLimit = 64 * 1024;
// WebSocket close codes the page tells apart (4000 to 4999 are the application's own).
constexpr uint16_t kCloseEnded = 4000;
constexpr uint16_t kCloseTakenOver = 4001;
constexpr uint16_t kCloseSignedOut = 4002;
constexpr uint16_t kCloseNotStarted = 4003;

// A plain integer without a lock, so it counts rightly only while one thread makes and destroys
// the connections.
size_t g_connections = 0;

// Counts a connection for as long as it lives.
struct Counted {
  Counted() { ++g_connections; }
  ~Counted() { --g_connections; }
  // A copy would count down at its end without having counted up, so copying is ruled out.
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
};

template <typename Stream>
tcp::socket& socket_of(Stream& s) {
  return beast::get_lowest_layer(s).socket();
}

// Joins one window to one program. One read and one write may be under way together, but never two
// writes: queue_ holds what waits behind the write in progress. A close waits for that queue:
// closing_ stops new output, write_next() sends what is left, and send_close() comes last.
template <typename Stream>
class WsConnection : public ProgramViewer,
                     public std::enable_shared_from_this<WsConnection<Stream>> {
 public:
  WsConnection(Stream&& stream, WebApp& app, WebApp::Upgrade up)
      : ws_(std::move(stream)), app_(app), up_(std::move(up)) {}

  void run(Request req) {
    // Takes over the time limits from the stream's own timer, which on_request() has switched off.
    // The options have to be set before async_accept, as they shape the handshake.
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& res) {
      res.set(http::field::server, "tallowaybook-server");
    }));
    ws_.read_message_max(kKeysMessageLimit);
    // Text frames must be valid UTF-8, which nothing here checks the program's output for, so the
    // bytes go as binary.
    ws_.binary(true);
    ws_.async_accept(req, [self = this->shared_from_this()](beast::error_code ec) {
      if (!ec) self->on_accept();
    });
  }

  // Starts a write only when the queue was empty; otherwise the handler of the write in progress
  // goes on to the new entry. With one message being written, a second makes the size 2 and only
  // waits. Output that comes after closing has begun is dropped.
  void show(std::shared_ptr<const std::string> bytes) override {
    if (closing_) return;
    backlog_ += bytes->size();
    queue_.push_back(std::move(bytes));
    if (queue_.size() == 1) write_next();
  }
  // Counts the message being written as well, until its write has finished.
  size_t backlog() const override { return backlog_; }
  void program_ended() override { close_with(kCloseEnded, "the program ended"); }
  // Lets go of the process without detaching, so that the later gone() finds nothing to detach and
  // keys still arriving are typed nowhere.
  void taken_over() override {
    process_.reset();
    close_with(kCloseTakenOver, "opened in another window");
  }

 private:
  // Runs once the handshake is through, since nothing can be sent to the page before that.
  void on_accept() {
    process_ = app_.attach(up_, this->shared_from_this());
    if (!process_) return close_with(kCloseNotStarted, "the program could not start");
    read_keys();
  }

  void read_keys() {
    ws_.async_read(in_, [self = this->shared_from_this()](beast::error_code ec, size_t) {
      self->on_keys(ec);
    });
  }

  void on_keys(beast::error_code ec) {
    if (ec) return gone();
    // Asked again at each message, so a sign-out takes hold at the next key, and that key is not
    // typed.
    if (!app_.session_alive(up_.token)) {
      in_.consume(in_.size());
      return close_with(kCloseSignedOut, "signed out");
    }
    if (process_) process_->type(beast::buffers_to_string(in_.data()));
    in_.consume(in_.size());
    read_keys();
  }

  // May be reached twice, from a failed read and from the close handler; the reset makes the
  // second call do nothing.
  void gone() {
    if (process_) process_->detach(this);
    process_.reset();
  }

  void write_next() {
    // An empty queue is where a close put off by close_with() is sent at last.
    if (queue_.empty()) {
      if (closing_ && !close_sent_) send_close();
      return;
    }
    // The entry stays at the front until the handler pops it, because the write reads straight
    // from its bytes.
    ws_.async_write(net::buffer(*queue_.front()),
                    [self = this->shared_from_this()](beast::error_code ec, size_t n) {
                      self->queue_.pop_front();
                      // Held at zero, as an unsigned count would wrap round to a huge backlog.
                      self->backlog_ -= n <= self->backlog_ ? n : self->backlog_;
                      if (ec) {
                        self->queue_.clear();
                        self->backlog_ = 0;
                        return;
                      }
                      if (self->process_) self->process_->resume_output();
                      self->write_next();
                    });
  }

  // The first reason wins and later calls change nothing. With two messages queued when another
  // window takes over, both are still written and then code 4001 is sent; with none queued it goes
  // at once.
  void close_with(uint16_t code, std::string reason) {
    if (closing_) return;
    closing_ = true;
    close_reason_ = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
    if (queue_.empty()) send_close();
  }

  void send_close() {
    close_sent_ = true;
    ws_.async_close(close_reason_,
                    [self = this->shared_from_this()](beast::error_code) { self->gone(); });
  }

  Counted counted_;
  websocket::stream<Stream> ws_;
  WebApp& app_;
  // Kept after attaching because on_keys() needs its token for each message.
  WebApp::Upgrade up_;
  std::shared_ptr<ProgramProcess> process_;
  beast::flat_buffer in_;
  std::deque<std::shared_ptr<const std::string>> queue_;
  size_t backlog_ = 0;
  bool closing_ = false;
  bool close_sent_ = false;
  websocket::close_reason close_reason_;
};

// Serves one client, one request after another. The parser, the buffer and the response are
// members because the asynchronous operations use them after the method that started them has
// returned.
template <typename Stream>
class HttpConnection : public std::enable_shared_from_this<HttpConnection<Stream>> {
 public:
  HttpConnection(Stream&& stream, WebApp& app, std::string peer)
      : stream_(std::move(stream)), app_(app), peer_(std::move(peer)) {}

  void run() {
    beast::get_lowest_layer(stream_).expires_after(kRequestTime);
    if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
      read_request();
    } else {
      // The deadline set above covers the handshake too; when it fails, no new operation starts
      // and the connection goes.
      stream_.async_handshake(net::ssl::stream_base::server,
                              [self = this->shared_from_this()](beast::error_code ec) {
                                if (!ec) self->read_request();
                              });
    }
  }

 private:
  void read_request() {
    // A Beast parser reads a single message, so each request gets a new one. buffer_ is kept, as
    // it may already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(kHeaderLimit);
    // A Content-Length is checked against this as the header ends; the limit of the request's
    // own path is applied once its path is known (on_header).
    parser_->body_limit(kUploadLimit);
    // Covers header and body together, since on_header() does not renew it. On a kept-alive
    // connection it also limits the wait for the next request.
    beast::get_lowest_layer(stream_).expires_after(kRequestTime);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = this->shared_from_this()](beast::error_code ec, size_t) { self->on_header(ec); });
  }

  void on_header(beast::error_code ec) {
    if (ec) return refuse_or_close(ec);
    const auto target = parser_->get().target();
    const size_t limit = WebApp::body_limit(std::string_view(target.data(), target.size()));
    const auto length = parser_->content_length();
    // A declared length over the path's limit is refused before the body is read.
    if (length && *length > limit) return refuse_or_close(http::error::body_limit);
    parser_->body_limit(limit);  // for a chunked body, counted as it comes
    http::async_read(
        stream_, buffer_, *parser_,
        [self = this->shared_from_this()](beast::error_code e, size_t) { self->on_request(e); });
  }

  // A request over the limits gets its answer; a broken or slow one is dropped.
  void refuse_or_close(beast::error_code ec) {
    if (ec == http::error::header_limit || ec == http::error::body_limit) {
      // The request was not read to its end, so the refusal is made for a blank one; 11 stands for
      // HTTP/1.1.
      Request req;
      req.version(11);
      Response res = app_.refusal(req,
                                  ec == http::error::body_limit
                                      ? http::status::payload_too_large
                                      : http::status::request_header_fields_too_large,
                                  "The request is too large.");
      // The unread rest of the body would otherwise be taken for the next request.
      res.keep_alive(false);
      return send(std::move(res));
    }
    close();
  }

  void on_request(beast::error_code ec) {
    if (ec) return refuse_or_close(ec);
    Request req = parser_->release();
    if (websocket::is_upgrade(req)) {
      auto checked = app_.check_upgrade(req);
      if (Response* refused = std::get_if<Response>(&checked)) {
        refused->keep_alive(false);
        return send(std::move(*refused));
      }
      beast::get_lowest_layer(stream_).expires_never();  // the WebSocket keeps its own time
      // The stream is moved out, so this object must not touch it again; it goes when the running
      // handler ends. Until then both connections count.
      std::make_shared<WsConnection<Stream>>(std::move(stream_), app_,
                                             std::get<WebApp::Upgrade>(std::move(checked)))
          ->run(std::move(req));
      return;
    }
    beast::get_lowest_layer(stream_).expires_never();  // while the answer is being made
    app_.handle(std::move(req), peer_,
                [self = this->shared_from_this()](Response res) { self->send(std::move(res)); });
  }

  void send(Response res) {
    response_ = std::make_shared<Response>(std::move(res));
    beast::get_lowest_layer(stream_).expires_after(kRequestTime);
    http::async_write(stream_, *response_,
                      [self = this->shared_from_this()](beast::error_code ec, size_t) {
                        // Read before the reset below, which frees the response.
                        const bool again = !ec && self->response_->keep_alive();
                        self->response_.reset();
                        if (again) return self->read_request();
                        self->close();
                      });
  }

  // Ends the connection. What the client still sends (the rest of a body refused for its size)
  // is read and dropped for a few seconds first, so that it gets the answer instead of a reset.
  void close() {
    beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(5));
    if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
      beast::error_code ignored;
      // Only the sending side is shut: the client sees the answer end while drain() still reads
      // from it.
      stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
      drain();
    } else {
      stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
    }
  }

  // The deadline set in close() is not renewed here, so it bounds the whole loop however steadily
  // the client sends.
  void drain() {
    // Dropping what came before each read keeps the buffer from growing.
    buffer_.consume(buffer_.size());
    stream_.async_read_some(buffer_.prepare(65536),
                            [self = this->shared_from_this()](beast::error_code ec, size_t n) {
                              self->buffer_.commit(n);
                              if (!ec) self->drain();
                            });
  }

  Counted counted_;
  Stream stream_;
  WebApp& app_;
  std::string peer_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<Response> response_;
};

// Lives through its pending accept, which holds a shared_ptr to it.
class Listener : public std::enable_shared_from_this<Listener> {
 public:
  Listener(net::io_context& io, const tcp::endpoint& endpoint, WebApp& app, net::ssl::context* tls)
      : io_(io), acceptor_(io), app_(app), tls_(tls) {
    acceptor_.open(endpoint.protocol());
    // Must come before bind; without it a restarted server could find its port still held by
    // connections of the last run.
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(net::socket_base::max_listen_connections);
  }

  unsigned short port() const { return acceptor_.local_endpoint().port(); }

  void accept() {
    acceptor_.async_accept(net::make_strand(io_),
                           [self = shared_from_this()](beast::error_code ec, tcp::socket socket) {
                             if (!ec) self->start(std::move(socket));
                             // One failed accept does not stop the listener; only a cancelled one
                             // does.
                             if (ec != net::error::operation_aborted) self->accept();
                           });
  }

 private:
  void start(tcp::socket socket) {
    // With 4000 counted, the next socket is dropped here before an HttpConnection is made for it.
    if (g_connections >= kMaxConnections) return;  // closed as `socket` goes
    beast::error_code ec;
    // Fails when the client has already gone, and then there is nobody to serve.
    const tcp::endpoint remote = socket.remote_endpoint(ec);
    if (ec) return;
    const std::string peer = remote.address().to_string();
    if (tls_ != nullptr) {
      std::make_shared<HttpConnection<beast::ssl_stream<beast::tcp_stream>>>(
          beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)), *tls_), app_,
          peer)
          ->run();
    } else {
      std::make_shared<HttpConnection<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)),
                                                          app_, peer)
          ->run();
    }
  }

  net::io_context& io_;
  tcp::acceptor acceptor_;
  WebApp& app_;
  net::ssl::context* tls_;
};

}  // namespace

unsigned short listen(net::io_context& io, const tcp::endpoint& endpoint, WebApp& app,
                      net::ssl::context* tls) {
  // The constructor's socket calls raise on failure, so a port that cannot be bound is reported to
  // the caller before anything is accepted.
  auto listener = std::make_shared<Listener>(io, endpoint, app, tls);
  listener->accept();
  return listener->port();
}

}  // namespace srv
