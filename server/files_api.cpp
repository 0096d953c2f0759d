/*
 * Turns a fixed set of paths and methods into runs of the two programs on a teacher's folder, or
 * into direct reads and writes of a few named files. handle_files() makes a FilesRequest and calls
 * route(), which picks the action; program runs go to the pool through run(), and the callback
 * answers later. Each callback holds the request by share(), so it lives until its answer is made,
 * and its destructor then removes the temporary files. Uploads reach a program only as such a
 * temporary file.
 */
#include "server/files_api.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>

#include "console/cli.h"
#include "console/file_io.h"
#include "console/files.h"
#include "server/accounts.h"
#include "server/passwords.h"
#include "server/server_files.h"
#include "server/verb_runner.h"

namespace srv {
namespace {

constexpr std::string_view kPrefix = "/api/files/";
constexpr size_t kDownloadLimit = 64 * 1024 * 1024;

// The cast matters: std::tolower is undefined for the negative values a plain char can have.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The path's parts after the prefix ("classes/MATH7/import" -> {"classes", "MATH7", "import"}).
std::vector<std::string_view> parts_of(std::string_view path) {
  // The path must begin with kPrefix. The parts are views into the request, good only while it
  // lives. A trailing slash adds no part, so "classes/" gives just "classes", but a doubled one
  // gives an empty part: "classes//x" has three.
  std::vector<std::string_view> parts;
  path.remove_prefix(kPrefix.size());
  while (!path.empty()) {
    const size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
  }
  return parts;
}

// The name `wanted` has in `folder`, matched without regard to case as the programs match it
// (con::resolve_file_name); "" when there is none.
std::string name_in(con::FileSystem& fs, const std::string& folder, std::string_view wanted) {
  const std::string path = con::resolve_file_name(fs, folder + "/" + std::string(wanted));
  // Cuts off the folder and the slash: with folder "/d/amy" and path "/d/amy/math7.GRD" the name
  // starts at 7 and is "math7.GRD", the spelling on disk.
  return con::exists(fs, path) ? path.substr(folder.size() + 1) : std::string();
}

std::string upper_case(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool is_link(con::FileSystem& fs, const std::string& path) {
  // lstat looks at the link itself, where stat would report what it points to. A missing file
  // counts as no link.
  struct stat st {};
  return fs.lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

// One request and its answer. It must be owned by a shared_ptr with self_ set before route() runs,
// because the callbacks take their hold on it from there.
class FilesRequest {
 public:
  FilesRequest(WebApp& app, Request req, const SignedIn& who, const WebApp::Reply& reply)
      : app_(app),
        req_(std::move(req)),
        folder_(teacher_folder(app.config().root, who.account)),
        reply_(reply) {}

  // Tries the known combinations of method and parts in turn; each branch returns after starting
  // or giving the one answer.
  void route() {
    const std::vector<std::string_view> p = parts_of(target_path(req_));
    const bool get = req_.method() == http::verb::get;
    const bool post = req_.method() == http::verb::post;
    // Made first, so that the actions below find a folder even for a teacher who has had none.
    make_folder(app_.file_system(), folder_);
    if (get && p.size() == 1 && p[0] == "classes") return list_classes();
    if (p.size() >= 2 && p[0] == "classes") {
      const std::string_view cls = p[1];
      // Comes before any use of the name in a file name or an argument: letters and digits alone
      // leave no way to write a slash, a dot or a leading dash.
      if (!valid_class_name(cls)) return refuse(http::status::bad_request, "not a class name");
      // The refusal has been sent already when this is true.
      if (linked_class(cls)) return;
      if (get && p.size() == 3 && p[2] == "csv") return export_class(cls);
      if (get && p.size() == 3 && p[2] == "report.html") return report_class(cls);
      if (get && p.size() == 3 && p[2] == "backups") return verb("tallowaybook", {"backups", cls});
      if (post && p.size() == 3 && p[2] == "import")
        return upload_verb("tallowaybook", {"import", cls}, {});
      if (post && p.size() == 3 && p[2] == "merge") {
        return upload_verb("tallowaybook", {"import", cls}, {"--merge"});
      }
      if (post && p.size() == 3 && p[2] == "restore") return verb("tallowaybook", {"restore", cls});
      if (post && p.size() == 4 && p[2] == "restore" && numeric(p[3])) {
        return verb("tallowaybook", {"restore", cls, p[3]});
      }
    }
    // The path's spelling must match exactly, though name_in() then finds the file in any case.
    if (get && p.size() == 1 && p[0] == "PRINTER.TXT")
      return download("PRINTER.TXT", "text/plain; charset=utf-8");
    if (post && p.size() == 2 && p[0] == "PRINTER.TXT" && p[1] == "clear") return clear_printer();
    if (get && p.size() == 1 && p[0] == "RANGE.DAT")
      return download("RANGE.DAT", "text/plain; charset=utf-8");
    if (post && p.size() == 1 && p[0] == "RANGE.DAT") return upload_ranges();
    if (post && p.size() == 1 && (p[0] == "stats" || p[0] == "items")) {
      app_.give_range_dat(folder_);  // the grade ranges kestro's reports use, as at its start
      return upload_verb("kestro", {p[0]}, {});
    }
    // The same reports as pages with their charts (HTML), sent as files to keep: a page made
    // from a teacher's file is not shown under the server's own address.
    if (post && p.size() == 1 && (p[0] == "stats.html" || p[0] == "items.html")) {
      app_.give_range_dat(folder_);
      return upload_page(p[0]);
    }
    // Also reached by a known path with the wrong method, such as a GET of classes/MATH7/import.
    refuse(http::status::not_found, "Nothing is here.");
  }

 private:
  static bool numeric(std::string_view s) {
    // One to four digits: "12" passes, while "-1", "12345" and an empty part do not, so nothing
    // that looks like an option reaches the program.
    return !s.empty() && s.size() <= 4 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  }

  void refuse(http::status status, std::string_view message) {
    reply_(app_.refusal(req_, status, message));
  }

  // A class whose files include a link is not touched: a link could lead out of the folder.
  bool linked_class(std::string_view cls) {
    for (const char* ext : {".grd", ".nam", ".mrk"}) {
      // Looked up in any case, so a link stored as math7.GRD is found for the class MATH7.
      const std::string n = name_in(app_.file_system(), folder_, std::string(cls) + ext);
      if (!n.empty() && is_link(app_.file_system(), folder_ + "/" + n)) {
        refuse(http::status::forbidden, n + " is a link, which the server does not follow");
        return true;
      }
    }
    return false;
  }

  void list_classes() {
    nlohmann::json classes = nlohmann::json::array();
    for (const std::string& n : con::directory_names(app_.file_system(), folder_)) {
      // The size is tested first, as size() - 4 would wrap round for a shorter name; a file called
      // just ".grd" is left out too.
      if (n.size() > 4 && lower(n.substr(n.size() - 4)) == ".grd" &&
          valid_class_name(n.substr(0, n.size() - 4))) {
        // Listed in capitals whatever the spelling on disk: "Math7.grd" becomes MATH7. Sorting
        // comes after this, so it does not depend on case.
        const std::string cls = upper_case(n.substr(0, n.size() - 4));
        classes.push_back(cls);
      }
    }
    std::sort(classes.begin(), classes.end());
    reply_(app_.json(req_, http::status::ok, nlohmann::json{{"classes", classes}}.dump()));
  }

  // The folder comes from the configuration and the name from a literal in this class, so the
  // request has no say in which program runs.
  std::string program(std::string_view name) const {
    return app_.config().programs_dir + "/" + std::string(name);
  }

  // Runs the verb on the pool; `done` gets its outcome on the I/O thread.
  void run(std::vector<std::string> argv, std::function<void(const VerbRun&)> done) {
    // Shared by the two callbacks: the pool's fills it and the I/O thread's reads it afterwards.
    // The first captures its own copies of the arguments and the folder, not the request.
    auto result = std::make_shared<VerbRun>();
    app_.run_blocking(
        [result, argv = std::move(argv), folder = folder_] {
          *result = run_verb_process(argv, folder);
          // The pool hands on a string, which is not needed here; the outcome travels in `result`.
          return std::string();
        },
        [result, done = std::move(done)](const std::string&) { done(*result); });
  }

  static http::status status_of(const VerbRun& r) {
    if (r.status == 0) return http::status::ok;
    if (r.status == 1) return http::status::conflict;  // refused, as at a terminal
    if (r.status == 2) return http::status::bad_request;
    // Any other status counts as the server's failure, so 3 gives 500.
    return http::status::internal_server_error;
  }

  void answer(const VerbRun& r, const std::string& upload = {}, const std::string& shown = {}) {
    std::string errors = r.err;
    // Messages name the uploaded file as the teacher knows it, not the server's copy.
    for (size_t at; !upload.empty() && (at = errors.find(upload)) != std::string::npos;) {
      // Each round searches again from the start. It ends because the replacement never contains
      // the upload's path: that path has slashes, and the names passed as `shown` have none.
      errors.replace(at, upload.size(), shown);
    }
    // Output that is not valid UTF-8 gets replacement characters; by default dump() would throw on
    // it.
    reply_(
        app_.json(req_, status_of(r),
                  nlohmann::json{{"status", r.status}, {"output", r.out}, {"errors", errors}}.dump(
                      -1, ' ', false, nlohmann::json::error_handler_t::replace)));
  }

  void verb(std::string_view prog, std::vector<std::string_view> args) {
    std::vector<std::string> argv{program(prog)};
    // Copied into strings, because the views point into the request while the run goes on in
    // another thread.
    for (std::string_view a : args) argv.emplace_back(a);
    run(std::move(argv), [self = share()](const VerbRun& r) { self->answer(r); });
  }

  // Sends `bytes` as the file `filename` to keep.
  void send_file(std::string bytes, std::string_view type, const std::string& filename) {
    Response res = make_response(http::status::ok, std::move(bytes), type, req_, app_.config().tls);
    // The name is put between the quotes as it is, so callers may pass only names without quotes
    // or line breaks; class names and the fixed file names meet that.
    res.set(http::field::content_disposition, "attachment; filename=\"" + filename + "\"");
    reply_(std::move(res));
  }

  // Runs the verb and sends what it writes as the file `filename`; when it refuses, its
  // messages (naming an upload as the page named it).
  void verb_to_file(std::vector<std::string> argv, std::string_view type, std::string filename) {
    run(std::move(argv), [self = share(), type = std::string(type),
                          filename = std::move(filename)](const VerbRun& r) {
      // For an export or a report upload_ is empty, and answer() then leaves the messages as they
      // are.
      if (r.status != 0) return self->answer(r, self->upload_, self->shown_name());
      self->send_file(r.out, type, filename);
    });
  }

  void export_class(std::string_view cls) {
    const std::string name(cls);
    verb_to_file({program("tallowaybook"), "export", name}, "text/csv; charset=utf-8",
                 upper_case(name) + ".csv");
  }

  // The class as a page with its charts and a report card per student (HTML), sent as a file
  // to keep, as kestro's pages are.
  void report_class(std::string_view cls) {
    const std::string name(cls);
    // The page has to come on the verb's output, since that is what verb_to_file() sends.
    verb_to_file({program("tallowaybook"), "report", name, "--html", "-"},
                 "text/html; charset=utf-8", upper_case(name) + ".html");
  }

  // The name the page gave the uploaded file, for messages; only plain characters are kept.
  std::string shown_name() const {
    const std::string name = header(req_, "X-File-Name");
    std::string kept;
    // Looks at no more than 100 characters and drops the rest: "../a<b>.csv" is shown as
    // "..ab.csv". The result appears in messages only and never becomes a path.
    for (const char c : name.substr(0, 100)) {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' ||
          c == ' ') {
        kept += c;
      }
    }
    return kept.empty() ? "the uploaded file" : kept;
  }

  // The request's body in a file of the server's own (never in a teacher's folder), removed
  // when the request is answered.
  std::string save_upload() {
    // Set before the write, so the destructor removes the file even if writing it fails halfway.
    // The random name keeps uploads made at the same time apart. There is room for one upload per
    // request.
    upload_ = uploads_folder(app_.config().root) + "/" + random_hex(16) + ".upload";
    write_private_file(app_.file_system(), upload_, req_.body());
    return upload_;
  }

  void upload_verb(std::string_view prog, std::vector<std::string_view> args,
                   std::vector<std::string_view> after) {
    std::vector<std::string> argv{program(prog)};
    for (std::string_view a : args) argv.emplace_back(a);
    // The file goes between the verb's arguments and its options, as in import MATH7, the file,
    // --merge.
    argv.push_back(save_upload());
    for (std::string_view a : after) argv.emplace_back(a);
    run(std::move(argv),
        [self = share()](const VerbRun& r) { self->answer(r, self->upload_, self->shown_name()); });
  }

  void upload_page(std::string_view page) {
    const std::string name(page);
    // "stats.html" runs the verb "stats", while the full name is kept for the file sent.
    const std::string verb = name.substr(0, name.find('.'));
    verb_to_file({program("kestro"), verb, save_upload(), "--html", "-"},
                 "text/html; charset=utf-8", name);
  }

  void download(const std::string& file, std::string_view type) {
    // The spelling found on disk is used for reading, and the fixed one for messages and the file
    // sent.
    const std::string name = name_in(app_.file_system(), folder_, file);
    std::string bytes;
    if (name.empty()) return refuse(http::status::not_found, file + " is not in your folder yet");
    try {
      read_small_file(app_.file_system(), folder_ + "/" + name, kDownloadLimit, bytes);
    } catch (const con::UserError&) {
      return refuse(http::status::forbidden, file + " cannot be sent: a link or not a file");
    }
    send_file(std::move(bytes), type, file);
  }

  void clear_printer() {
    const std::string name = name_in(app_.file_system(), folder_, "PRINTER.TXT");
    // A file that is not there counts as cleared. For a link, unlink removes the link itself and
    // not its target, so no is_link() test is needed.
    if (!name.empty() && app_.file_system().unlink(folder_ + "/" + name) != 0) {
      return refuse(http::status::internal_server_error, "PRINTER.TXT cannot be removed");
    }
    reply_(app_.json(req_, http::status::ok,
                     "{\"status\":0,\"output\":\"PRINTER.TXT starts afresh\\n\"}"));
  }

  // A RANGE.DAT is checked by kestro's own reading of grade ranges (stats --ranges on one
  // score) before it replaces the folder's.
  void upload_ranges() {
    const std::string ranges = save_upload();
    const std::string score = uploads_folder(app_.config().root) + "/" + random_hex(16) + ".score";
    write_private_file(app_.file_system(), score, "50\n60\n");
    score_ = score;
    // The folder's own file is not touched until this run has ended with status 0.
    run({program("kestro"), "stats", score, "--ranges", ranges},
        [self = share()](const VerbRun& r) {
          if (r.status != 0) return self->answer(r, self->upload_, "RANGE.DAT");
          // An existing "range.dat" is overwritten under its own spelling, so that no second file
          // differing only in case appears beside it.
          const std::string name = name_in(self->app_.file_system(), self->folder_, "RANGE.DAT");
          const std::string target = self->folder_ + "/" + (name.empty() ? "RANGE.DAT" : name);
          // Tested here because linked_class() looks only at the files of a class.
          if (is_link(self->app_.file_system(), target)) {
            return self->refuse(http::status::forbidden,
                                "RANGE.DAT is a link, which the server does not follow");
          }
          write_private_file(self->app_.file_system(), target, self->req_.body());
          // Made by hand so that the page gets the same shape of answer as from a real run.
          self->answer(VerbRun{0, "RANGE.DAT replaced\n", ""});
        });
  }

  std::shared_ptr<FilesRequest> share();

 public:
  // Runs when the last callback lets go of the request, after the program has finished with the
  // files. A failed removal is ignored.
  ~FilesRequest() {
    if (!upload_.empty()) app_.file_system().unlink(upload_);
    if (!score_.empty()) app_.file_system().unlink(score_);
  }
  // Weak, since a shared_ptr to itself would keep the request alive for good and its files would
  // never be removed.
  std::weak_ptr<FilesRequest> self_;

 private:
  WebApp& app_;
  Request req_;
  std::string folder_;
  WebApp::Reply reply_;
  std::string upload_, score_;
};

std::shared_ptr<FilesRequest> FilesRequest::share() {
  return self_.lock();
}

}  // namespace

bool is_files_path(std::string_view target) {
  // The prefix ends in a slash, so "/api/files" alone does not match.
  return target.starts_with(kPrefix);
}

bool valid_class_name(std::string_view name) {
  // "MATH7" passes; "MATH-7" has a character too many kinds, and "ALGEBRA10" is nine long.
  return !name.empty() && name.size() <= 8 && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
}

void handle_files(WebApp& app, Request req, const SignedIn& who, const WebApp::Reply& reply) {
  auto request = std::make_shared<FilesRequest>(app, std::move(req), who, reply);
  // Must be set before route(), or share() would hand the callbacks a null pointer.
  request->self_ = request;
  try {
    request->route();
  } catch (const std::exception& e) {
    app.log() << "tallowaybook-server: files of " << who.account << ": " << e.what() << "\n";
    // `req` has been moved into the object, so the refusal is made for a blank request. The
    // details go to the log alone.
    reply(app.refusal(Request{}, http::status::internal_server_error,
                      "The files cannot be reached."));
  }
}

}  // namespace srv
