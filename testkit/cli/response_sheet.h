// The response sheet of `kestro items`: a row per student, an id and one answer per item (A to
// G or 1 to 7, either case; blank for none), the key as the row with the id KEY or given on
// the command line; or, without a key, a scored sheet of 1 (right) and 0 or blank (wrong). A
// first row (blank rows are passed over) of non-answers (Q1) or of the item numbers 1, 2,
// 3 ... names the columns.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "testkit/model/sheet_analysis.h"

namespace kestro {

// The most answers (students x items) a sheet may hold, so that no file makes kestro hold
// more than this many bytes of answers.
inline constexpr long kMaxAnswers = 50'000'000;

// What the command line says of the sheet.
struct SheetOptions {
  std::optional<std::string> key;  // --key: the answers in item order, such as "BADC"
  int choices = 0;                 // --choices: 2 to 7, or 0 for the highest option used
  long max_answers = kMaxAnswers;  // students x items at most
};

// Reads the sheet from `in` (called `name` in messages). The number of choices is --choices,
// or else the highest option on the sheet, key included (at least 2); a scored sheet has none
// without --choices. Raises con::UserError for input that is not CSV, no key on a sheet that
// is not scored, no students, a sheet over max_answers (raised as soon as it is), or listing
// the refused lines ("name:line:column: why"): an answer that is not one, an option beyond
// --choices, a row with too many or too few answers, a second KEY row, a key without an
// answer for an item; and for a --key with another number of answers than the sheet has
// items or an answer beyond --choices. Raises con::UsageError for a --key character that is
// no answer (A to G, 1 to 7).
ResponseSheet read_response_sheet(std::istream& in, std::string_view name,
                                  const SheetOptions& options);

}  // namespace kestro
