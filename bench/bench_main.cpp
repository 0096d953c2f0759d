// tk_bench: the speed figures of both programs, measured on the built binaries in a
// pseudo-terminal over the largest class, printed as a table.
//   tk_bench --tallowaybook PATH --kestro PATH --range-dat PATH --scratch DIR [--runs N]
//            [--only calculate|sort|print|start-up|bytes|idle|csv|report|verbs]
//   tk_bench --scan FILE   (reading and splitting FILE alone)
//   tk_bench --items-limit FILE   (the limit kestro items is measured against)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/verbs.h"

namespace {

bool parse(int argc, char** argv, bench::Setup& setup) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    // The programs start in the scratch folder: every path is made absolute first.
    const std::string value = std::filesystem::absolute(argv[i + 1]).string();
    if (option == "--tallowaybook") {
      setup.tallowaybook = value;
    } else if (option == "--kestro") {
      setup.kestro = value;
    } else if (option == "--range-dat") {
      setup.range_dat = value;
    } else if (option == "--scratch") {
      setup.scratch = value;
    } else if (option == "--only") {
      setup.only = argv[i + 1];
    } else if (option == "--runs") {
      setup.runs = std::max(1, std::atoi(argv[i + 1]));
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !setup.tallowaybook.empty() && !setup.kestro.empty() &&
         !setup.range_dat.empty() && !setup.scratch.empty();
}

// The figures as a Markdown table, each column as wide as its widest entry.
void print_table(const std::vector<bench::Figure>& figures) {
  std::vector<std::vector<std::string>> rows = {{"Figure", "Target", "Measured", "Met?"}};
  for (const bench::Figure& f : figures) {
    rows.push_back({f.name, f.target, f.measured, f.met ? "yes" : "NO"});
  }
  std::vector<size_t> widths(4, 0);
  for (const auto& row : rows) {
    for (size_t i = 0; i < 4; ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  const auto print_row = [&](const std::vector<std::string>& row) {
    for (size_t i = 0; i < 4; ++i)
      std::printf("| %-*s ", static_cast<int>(widths[i]), row[i].c_str());
    std::printf("|\n");
  };
  print_row(rows[0]);
  for (size_t i = 0; i < 4; ++i) std::printf("|%s", std::string(widths[i] + 2, '-').c_str());
  std::printf("|\n");
  for (size_t r = 1; r < rows.size(); ++r) print_row(rows[r]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--scan") == 0) return bench::scan_file(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--items-limit") == 0) return bench::items_limit(argv[2]);
  bench::Setup setup;
  if (!parse(argc, argv, setup)) {
    std::fprintf(stderr,
                 "usage: tk_bench --tallowaybook PATH --kestro PATH --range-dat PATH "
                 "--scratch DIR [--runs N] [--only "
                 "calculate|sort|print|start-up|bytes|idle|csv|report|verbs]\n");
    return 2;
  }
  std::vector<bench::Figure> figures;
  try {
    const auto wanted = [&](const char* name) { return setup.only.empty() || setup.only == name; };
    if (wanted("calculate")) figures.push_back(bench::calculate_figure(setup));
    if (wanted("sort")) figures.push_back(bench::sort_figure(setup));
    if (wanted("print")) figures.push_back(bench::print_figure(setup));
    if (wanted("start-up")) {
      figures.push_back(bench::start_up_figure(setup, true));
      figures.push_back(bench::start_up_figure(setup, false));
    }
    if (wanted("bytes")) {
      for (bench::Figure& f : bench::terminal_bytes_figures(setup)) figures.push_back(f);
    }
    if (wanted("idle")) {
      for (bench::Figure& f : bench::idle_cpu_figures(setup)) figures.push_back(f);
    }
    if (wanted("csv")) {
      for (bench::Figure& f : bench::class_csv_figures(setup)) figures.push_back(f);
    }
    if (wanted("report")) figures.push_back(bench::report_figure(setup));
    if (wanted("verbs")) {
      for (bench::Figure& f : bench::verb_figures(setup)) figures.push_back(f);
    }
  } catch (const std::exception& e) {
    print_table(figures);
    std::fprintf(stderr, "tk_bench: %s\n", e.what());
    return 1;
  }
  print_table(figures);
  for (const bench::Figure& f : figures) {
    if (!f.met) return 3;
  }
  return 0;
}
