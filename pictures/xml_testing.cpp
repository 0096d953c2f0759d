/*
 * Reads pages and pictures back for the tests. Markup is checked for being well-formed by the
 * xmllint program and searched as plain text for anything that fetches or runs; XmlDocument parses
 * it with libxml2 and answers XPath queries. A query runs through nodes, which finds the tree's
 * nodes, and element_of, which copies each into an Element, so results do not depend on the tree
 * afterwards. axis_map builds on such queries to recover, from an axis's ticks, the line from
 * values to coordinates.
 */
#include "pictures/xml_testing.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "console/temp_dir_testing.h"

namespace pic::testing {

namespace {

const xmlChar* xml(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

// Reads to the end of the output before closing, so that the command can finish writing; the
// status is the raw wait status from pclose, not an exit code.
std::string run_capturing(const std::string& command, int& status) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run: " + command);
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  status = ::pclose(pipe);
  return out;
}

// The content joins the text of all descendants, so an element's text includes that of a title
// inside it. libxml2 returns a copy that the caller must free.
std::string text_of(xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string out = content != nullptr ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return out;
}

// The node must be an element, as other kinds have no attribute list. Attributes are stored by
// local name, without a namespace prefix.
Element element_of(xmlNode* node) {
  Element e;
  e.name = reinterpret_cast<const char*>(node->name);
  for (xmlAttr* a = node->properties; a != nullptr; a = a->next) {
    xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
    e.attributes[reinterpret_cast<const char*>(a->name)] =
        value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
  }
  e.text = text_of(node);
  // Only direct children count, so a group does not take its title from a mark inside it.
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, xml("title"))) {
      e.title = text_of(child);
    }
  }
  return e;
}

// Evaluates `xpath` relative to `context` (the document when null).
std::vector<xmlNode*> nodes(xmlDoc* doc, xmlNode* context, const std::string& xpath) {
  xmlXPathContext* ctx = xmlXPathNewContext(doc);
  // XPath 1.0 ignores a document's default namespace: an unprefixed name would match nothing in
  // these pages, so queries write h: for the page and s: for pictures.
  xmlXPathRegisterNs(ctx, xml("h"), xml("http://www.w3.org/1999/xhtml"));
  xmlXPathRegisterNs(ctx, xml("s"), xml("http://www.w3.org/2000/svg"));
  if (context != nullptr) ctx->node = context;
  xmlXPathObject* result = xmlXPathEvalExpression(xml(xpath.c_str()), ctx);
  // The context is a plain C object and must be freed by hand before the throw.
  if (result == nullptr) {
    xmlXPathFreeContext(ctx);
    throw std::runtime_error("a bad XPath expression: " + xpath);
  }
  std::vector<xmlNode*> out;
  // The set may be null when nothing matches, which gives an empty result and no error.
  if (result->nodesetval != nullptr) {
    for (int i = 0; i < result->nodesetval->nodeNr; ++i)
      out.push_back(result->nodesetval->nodeTab[i]);
  }
  // Frees the result but not the elements it points to: they belong to the document and live as
  // long as it does.
  xmlXPathFreeObject(result);
  xmlXPathFreeContext(ctx);
  return out;
}

}  // namespace

bool have_xmllint() {
  int status = 0;
  // Asks the shell, which popen starts, so the answer follows the same PATH as the later run.
  run_capturing("command -v xmllint >/dev/null 2>&1", status);
  return status == 0;
}

// Returns what xmllint prints, which is nothing for a well-formed document. Its messages go to the
// error stream, and the pipe carries only standard output, hence the 2>&1.
std::string xmllint_problems(const std::string& document) {
  const con::TempDir dir(con::TempDir::Cwd::kStay);
  const std::string path = dir.file("page.xml");
  con::put_file(path, document);
  int status = 0;
  const std::string out = run_capturing("xmllint --noout --nonet '" + path + "' 2>&1", status);
  // 127 is the shell's exit code for a command it cannot find; without this a missing program
  // would look like a faulty document.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) throw std::runtime_error("no xmllint");
  // A failure without a message must not return an empty string, which callers take as success.
  if (status != 0 && out.empty()) return "xmllint failed with status " + std::to_string(status);
  return out;
}

std::vector<std::string> outside_references(const std::string& document) {
  std::string text = document;
  // The namespace names of the page and its pictures are names, not addresses.
  for (const std::string ns :
       {"xmlns=\"http://www.w3.org/1999/xhtml\"", "xmlns=\"http://www.w3.org/2000/svg\""}) {
    // Erased from the copy until none is left, because their http: would otherwise be reported for
    // each page.
    for (size_t at; (at = text.find(ns)) != std::string::npos;) text.erase(at, ns.size());
  }
  std::vector<std::string> found;
  for (const char* bad : {"<script", "<link", "<iframe", "<object", "<embed", "<img", "<image",
                          "<use", "<foreignObject", "href=\"", "src=\"", "url(", "@import",
                          "javascript:", "http:", "https:", " on"}) {
    const std::string needle = bad;
    if (needle == " on") {
      // An event handler attribute: " onload="", " onclick="" ... (a text never holds =",
      // whose quote is written as a reference).
      for (size_t at = 0; (at = text.find(" on", at)) != std::string::npos; ++at) {
        // Skips the space and "on", then the letters of the name. At least one letter and then ="
        // are required, so ordinary words such as " one" or " online=no" pass.
        size_t end = at + 3;
        while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
        if (end > at + 3 && text.compare(end, 2, "=\"") == 0) {
          // From the "o" up to and including the equals sign, as in "onclick="; the first handler
          // is enough.
          found.push_back(text.substr(at + 1, end - at));
          break;
        }
      }
    } else if (text.find(needle) != std::string::npos) {
      found.push_back(needle);
    }
  }
  return found;
}

// Throws when the attribute is missing or does not begin with a number, so a test fails there and
// does not compare with a made-up value.
double Element::number(const std::string& attribute) const {
  return std::stod(attributes.at(attribute));
}

// A polygon's centre is the middle of its bounding box, not the mean of its corners. For an
// upright triangle of half-size r the mean would lie r / 3 too low, while the box is centred on
// the point drawn.
std::pair<double, double> Element::centre() const {
  if (name == "circle") return {number("cx"), number("cy")};
  if (name == "rect")
    return {number("x") + number("width") / 2, number("y") + number("height") / 2};
  std::istringstream points(attributes.at("points"));
  double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
  for (std::string point; points >> point;) {
    const size_t comma = point.find(',');
    const double px = std::stod(point.substr(0, comma));
    const double py = std::stod(point.substr(comma + 1));
    left = std::min(left, px);
    right = std::max(right, px);
    top = std::min(top, py);
    bottom = std::max(bottom, py);
  }
  return {(left + right) / 2, (top + bottom) / 2};
}

struct XmlDocument::Parsed {
  xmlDoc* doc = nullptr;
};

// When parsing fails there is no tree to free, so throwing here, which skips the destructor, loses
// nothing. The parser is kept off the network and quiet.
XmlDocument::XmlDocument(const std::string& text) : parsed_(std::make_unique<Parsed>()) {
  parsed_->doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "page.html", "UTF-8",
                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (parsed_->doc == nullptr) throw std::runtime_error("not well-formed XML");
}

XmlDocument::~XmlDocument() {
  if (parsed_->doc != nullptr) xmlFreeDoc(parsed_->doc);
}

std::vector<Element> XmlDocument::select(const std::string& xpath) const {
  std::vector<Element> out;
  for (xmlNode* node : nodes(parsed_->doc, nullptr, xpath)) out.push_back(element_of(node));
  return out;
}

// n counts from 0 in document order. The inner expression must be relative: one that starts with a
// slash searches the whole document again.
std::vector<Element> XmlDocument::select_in(const std::string& outer, size_t n,
                                            const std::string& xpath) const {
  const std::vector<xmlNode*> outers = nodes(parsed_->doc, nullptr, outer);
  if (n >= outers.size())
    throw std::runtime_error("no element " + std::to_string(n) + " of " + outer);
  std::vector<Element> out;
  for (xmlNode* node : nodes(parsed_->doc, outers[n], xpath)) out.push_back(element_of(node));
  return out;
}

// Draws a line through the first and last tick, then checks the others against it. Ticks 0 at 250
// and 20 at 50 give the factor -10 and the offset 250.
AxisMap axis_map(const XmlDocument& document, const std::string& axis_xpath, size_t n) {
  const std::vector<Element> axes = document.select(axis_xpath);
  if (n >= axes.size()) throw std::runtime_error("no axis " + axis_xpath);
  const bool x_axis = axes[n].attributes.at("class") == "axis x";
  const std::vector<Element> tick_lines =
      document.select_in(axis_xpath, n, "s:g[@class='tick']/s:line");
  const std::vector<Element> tick_texts =
      document.select_in(axis_xpath, n, "s:g[@class='tick']/s:text");
  // One tick gives no slope, and lines and texts are paired by index, so their numbers must agree.
  if (tick_lines.size() < 2 || tick_lines.size() != tick_texts.size()) {
    throw std::runtime_error("an axis with fewer than two ticks");
  }
  const auto value = [&](size_t i) { return std::stod(tick_texts[i].text); };
  const auto place = [&](size_t i) { return tick_lines[i].number(x_axis ? "x1" : "y1"); };
  const size_t last = tick_lines.size() - 1;
  AxisMap map;
  map.factor = (place(last) - place(0)) / (value(last) - value(0));
  map.offset = place(0) - value(0) * map.factor;
  // The tolerance is wider than the rounding of the written ticks, at most 0.005 each, but far
  // below a pixel, so a misplaced tick or a wrong label is still caught.
  for (size_t i = 0; i <= last; ++i) {
    // Coordinates are written to hundredths.
    if (std::abs(map(value(i)) - place(i)) > 0.02) {
      throw std::runtime_error("the ticks of an axis do not lie on one line");
    }
  }
  return map;
}

}  // namespace pic::testing
