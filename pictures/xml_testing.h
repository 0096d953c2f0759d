// For tests: a report's page checked as XML by xmllint (Debian's libxml2-utils), read back
// through libxml2's XPath so that a test can compare what a picture draws with the numbers
// it shows, and looked through for anything that is not self-contained.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pic::testing {

// What xmllint says of `document` (its messages), "" when it is well-formed XML. Raises
// std::runtime_error when xmllint cannot be run.
std::string xmllint_problems(const std::string& document);

// Whether xmllint is on this machine.
bool have_xmllint();

// What makes a page not self-contained: a script, a link, a style or picture fetched from
// elsewhere, an address ("<script", "href=" ...), each as found; none for a good page.
std::vector<std::string> outside_references(const std::string& document);

// One element found: its attributes, its text (all of it, its children's included) and the
// text of its <title> child ("" when it has none).
struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;
  std::string title;

  // The attribute as a number; raises std::out_of_range when it is missing.
  double number(const std::string& attribute) const;
  // The middle of a mark: a circle's centre, the middle of a rect or of a polygon's box.
  std::pair<double, double> centre() const;
};

// A parsed page. XPath expressions name XHTML elements with the prefix h: and SVG elements
// with s: ("//s:rect[@class='bar']").
class XmlDocument {
 public:
  // Raises std::runtime_error when `text` is not well-formed.
  explicit XmlDocument(const std::string& text);
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  std::vector<Element> select(const std::string& xpath) const;
  // select() below the n-th (from 0) element that `outer` selects: the marks of one picture.
  std::vector<Element> select_in(const std::string& outer, size_t n,
                                 const std::string& xpath) const;

 private:
  struct Parsed;
  std::unique_ptr<Parsed> parsed_;
};

// The linear map from values to coordinates that an axis's ticks give: each tick's label
// read as its value, and its line's x1 (an x axis) or y1 (a y axis) as its place.
struct AxisMap {
  double factor = 0, offset = 0;  // place = value * factor + offset
  double operator()(double value) const { return value * factor + offset; }
};
// The map of the axis `axis_xpath` selects ("//s:g[@class='axis x']"), the n-th of them;
// raises std::runtime_error when it has fewer than two ticks or they do not lie on one line.
AxisMap axis_map(const XmlDocument& document, const std::string& axis_xpath, size_t n = 0);

}  // namespace pic::testing
