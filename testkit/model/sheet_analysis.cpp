#include "testkit/model/sheet_analysis.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "testkit/model/indices.h"

namespace kestro {

namespace {

// The correlation of x (1 right, 0 wrong) and y (total - x) over n students, from the item's
// right count r, the sum s of the totals of those who got it right, and the sums of the
// totals and their squares: the sums of x, y, x^2, y^2 and x y follow exactly in integers.
std::optional<double> corrected_point_biserial(long n, long r, long s, long total_sum,
                                               long total_square_sum) {
  const long y_sum = total_sum - r;
  const long xy_sum = s - r;
  const long y_square_sum = total_square_sum - 2 * s + r;
  const auto d = [](long v) { return static_cast<double>(v); };
  const double covariance = d(n) * d(xy_sum) - d(r) * d(y_sum);
  const double x_spread = d(n) * d(r) - d(r) * d(r);
  const double y_spread = d(n) * d(y_square_sum) - d(y_sum) * d(y_sum);
  if (x_spread <= 0 || y_spread <= 0) return std::nullopt;
  return covariance / (std::sqrt(x_spread) * std::sqrt(y_spread));
}

// KR-20 = k / (k - 1) x (1 - sum of p q / variance), with the population variance of the
// totals; here both terms are taken times n^2, which keeps them in integers.
void reliability(SheetAnalysis& a, long total_sum, long total_square_sum) {
  const double n = static_cast<double>(a.students);
  const double spread = n * static_cast<double>(total_square_sum) -
                        static_cast<double>(total_sum) * static_cast<double>(total_sum);
  a.mean = static_cast<double>(total_sum) / n;
  a.standard_deviation = std::sqrt(std::max(0.0, spread)) / n;
  if (a.items < 2 || spread <= 0) return;
  double pq = 0;
  for (const ItemCounts& item : a.item_counts)
    pq += static_cast<double>(item.right) * static_cast<double>(a.students - item.right);
  const double k = a.items;
  const double kr20 = k / (k - 1) * (1 - pq / spread);
  a.kr20 = kr20;
  // 1 - KR-20 cannot be below 0 but for rounding.
  a.sem = a.standard_deviation * std::sqrt(std::max(0.0, 1 - kr20));
}

}  // namespace

std::vector<Group> assign_groups(const std::vector<long>& totals, long group_size) {
  std::vector<long> order(totals.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](long a, long b) { return totals[a] > totals[b]; });
  std::vector<Group> groups(totals.size(), Group::kMiddle);
  const long n = static_cast<long>(totals.size());
  for (long i = 0; i < group_size; ++i) {
    groups[order[i]] = Group::kUpper;
    groups[order[n - 1 - i]] = Group::kLower;
  }
  return groups;
}

std::vector<uint8_t> right_answers(const ResponseSheet& sheet) {
  return sheet.scored ? std::vector<uint8_t>(sheet.items, 1) : sheet.key;
}

SheetAnalysis analyse_sheet(const ResponseSheet& sheet, long group_size) {
  SheetAnalysis a;
  a.students = sheet.students;
  a.items = sheet.items;
  a.group_size = group_size;
  a.totals.assign(a.students, 0);
  const std::vector<uint8_t> right = right_answers(sheet);
  long total_sum = 0;
  long total_square_sum = 0;
  for (long s = 0; s < a.students; ++s) {
    const uint8_t* answers = &sheet.answers[s * a.items];
    for (int i = 0; i < a.items; ++i) a.totals[s] += answers[i] == right[i];
    total_sum += a.totals[s];
    total_square_sum += a.totals[s] * a.totals[s];
  }
  a.groups = assign_groups(a.totals, group_size);
  // The options chosen, by item, option and group, in one small block that stays in the
  // cache; the right answers by group follow from the right option's counts.
  constexpr int kOptionSlots = kMaxOptions + 1;
  std::vector<uint32_t> chosen(static_cast<size_t>(a.items) * kOptionSlots * kGroups, 0);
  std::vector<long> right_totals(a.items, 0);  // per item, the totals of those right
  for (long s = 0; s < a.students; ++s) {
    const auto group = static_cast<size_t>(a.groups[s]);
    const uint8_t* answers = &sheet.answers[s * a.items];
    for (int i = 0; i < a.items; ++i) {
      ++chosen[(static_cast<size_t>(i) * kOptionSlots + answers[i]) * kGroups + group];
      right_totals[i] += answers[i] == right[i] ? a.totals[s] : 0;
    }
  }
  a.item_counts.assign(a.items, ItemCounts{});
  for (int i = 0; i < a.items; ++i) {
    ItemCounts& item = a.item_counts[i];
    for (int o = 0; o < kOptionSlots; ++o) {
      for (int g = 0; g < kGroups; ++g)
        item.chosen[o][g] = chosen[(i * kOptionSlots + o) * kGroups + g];
    }
    const auto& of_right = item.chosen[right[i]];
    item.upper_right = of_right[static_cast<size_t>(Group::kUpper)];
    item.lower_right = of_right[static_cast<size_t>(Group::kLower)];
    item.right = of_right[0] + of_right[1] + of_right[2];
    item.point_biserial = corrected_point_biserial(a.students, item.right, right_totals[i],
                                                   total_sum, total_square_sum);
  }
  reliability(a, total_sum, total_square_sum);
  return a;
}

float item_difficulty(const SheetAnalysis& a, int i) {
  return difficulty_of(static_cast<int>(a.students),
                       static_cast<int>(a.item_counts[static_cast<size_t>(i)].right));
}

float item_discriminability(const SheetAnalysis& a, int i) {
  const ItemCounts& item = a.item_counts[static_cast<size_t>(i)];
  return discriminability_of(static_cast<int>(a.group_size), static_cast<int>(item.upper_right),
                             static_cast<int>(item.lower_right));
}

}  // namespace kestro
