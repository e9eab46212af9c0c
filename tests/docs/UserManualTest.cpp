// The user manual as the build installs it: internal links that lead
// somewhere, pictures beside it, no outside resources, and the sections,
// metrics and command-line options a user looks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BitmapImage.h"
#include "CometMetrics.h"
#include "FieldImageLoader.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {

// The values of every attribute `name` ("href", "id", "src") in the page.
std::vector<std::string> AttributeValues(const std::string& html, const std::string& name) {
  // The leading whitespace keeps a longer attribute such as "data-src" from matching "src". Only
  // double-quoted values are found, and the match ignores case, so HREF counts as href.
  const std::regex pattern("\\s" + name + "\\s*=\\s*\"([^\"]*)\"", std::regex::icase);
  std::vector<std::string> values;
  // Group 1 is the value without its quotes; values come in page order, repeats included.
  for (std::sregex_iterator it(html.begin(), html.end(), pattern), end; it != end; ++it)
    values.push_back((*it)[1]);
  return values;
}

// Links "#x" without an element of id "x".
std::vector<std::string> BrokenInternalLinks(const std::string& html) {
  // A set collapses repeated ids, so this check cannot see duplicates; DuplicateIds reports those.
  const std::vector<std::string> list = AttributeValues(html, "id");
  const std::set<std::string> ids(list.begin(), list.end());
  std::vector<std::string> broken;
  // Only links starting with '#' are checked, and the id is compared case-sensitively: "#A"
  // against id "a" is broken. A bare "#" looks up the empty id and so is reported.
  for (const std::string& href : AttributeValues(html, "href"))
    if (!href.empty() && href[0] == '#' && ids.count(href.substr(1)) == 0) broken.push_back(href);
  return broken;
}

// Every repeat after the first is reported, so an id used three times appears twice in the result.
std::vector<std::string> DuplicateIds(const std::string& html) {
  std::set<std::string> seen;
  std::vector<std::string> twice;
  for (const std::string& id : AttributeValues(html, "id"))
    if (!seen.insert(id).second) twice.push_back(id);
  return twice;
}

// Pictures that are not files beside the page (`folder` is the page's folder).
std::vector<std::string> MissingPictures(const std::string& html, const std::string& folder) {
  std::vector<std::string> missing;
  // is_regular_file is false for folders as well as missing files, so a src naming the "manual"
  // folder counts as missing.
  for (const std::string& src : AttributeValues(html, "src"))
    if (!std::filesystem::is_regular_file(folder + "/" + src)) missing.push_back(src);
  return missing;
}

// Anything the browser would fetch from elsewhere: addresses with a scheme
// or a host in src or href (links to anchors and local pictures are fine),
// style sheets and scripts from files.
std::vector<std::string> OutsideResources(const std::string& html) {
  std::vector<std::string> outside;
  // A scheme (a letter, then letters, digits, '+', '.' or '-', then ':') or a leading "//" marks a
  // remote address; "#a" and "manual/p.png" match neither.
  const std::regex remote("^([a-z][a-z0-9+.-]*:|//)", std::regex::icase);
  for (const char* attribute : {"src", "href"})
    for (const std::string& value : AttributeValues(html, attribute))
      if (std::regex_search(value, remote)) outside.push_back(value);
  // Each link or script opening tag is reported whole, even when its own href or src is local.
  // These come after the attribute values, and the tests compare the vectors in order.
  const std::regex tags("<(link|script)\\b[^>]*>", std::regex::icase);
  for (std::sregex_iterator it(html.begin(), html.end(), tags), end; it != end; ++it)
    outside.push_back(it->str());
  return outside;
}

// Runs the command through the shell and collects its standard output until end of file. Standard
// error and the exit status are not looked at, and a failed popen gives an empty string.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

const std::string kManual = STRANDEX_MANUAL;
const std::string kManualFolder = std::filesystem::path(kManual).parent_path().string();

// --- the checks themselves, on small pages with known faults ---

struct CheckCase {
  const char* page;
  std::vector<std::string> brokenLinks;
  std::vector<std::string> outside;
};

// Each case names the faults expected in its page, in order. An empty list means the page must
// pass.
TEST(UserManualChecks, FindBrokenLinksAndOutsideResources) {
  const std::vector<CheckCase> cases = {
      {R"(<a href="#a">x</a><h2 id="a">A</h2>)", {}, {}},
      {R"(<a href="#a">x</a><a href="#b">y</a><h2 id="a">A</h2>)", {"#b"}, {}},
      {R"(<a href="#A">x</a><h2 id="a">A</h2>)", {"#A"}, {}},
      {R"(<p id="x">no links</p>)", {}, {}},
      {R"(<a href="https://example.org/">x</a>)", {}, {"https://example.org/"}},
      {R"(<img src="//cdn.example.org/p.png" alt="">)", {}, {"//cdn.example.org/p.png"}},
      {R"(<link rel="stylesheet" href="style.css">)", {}, {R"(<link rel="stylesheet" href="style.css">)"}},
      {R"(<script src="x.js"></script>)", {}, {R"(<script src="x.js">)"}},
      {R"(<a href="#a" id="a">self</a> <img src="manual/p.png" alt="">)", {}, {}},
  };
  for (const CheckCase& c : cases) {
    EXPECT_EQ(BrokenInternalLinks(c.page), c.brokenLinks) << c.page;
    EXPECT_EQ(OutsideResources(c.page), c.outside) << c.page;
  }
}

TEST(UserManualChecks, FindMissingPicturesAndDuplicateIds) {
  TempDir folder;
  std::filesystem::create_directories(folder / "manual");
  // Only the file's existence matters to MissingPictures; these four bytes just make it non-empty.
  WriteFile(folder / "manual/there.png", "\x89PNG");
  const std::string page =
      R"(<img src="manual/there.png" alt=""><img src="manual/gone.png" alt=""><img src="manual" alt="">)";
  // Results follow src order. "manual" exists but is a folder, so it is reported with the absent
  // picture.
  EXPECT_EQ(MissingPictures(page, folder.Path()),
            (std::vector<std::string>{"manual/gone.png", "manual"}));
  EXPECT_EQ(DuplicateIds(R"(<h2 id="a"></h2><h3 id="b"></h3><p id="a"></p>)"),
            std::vector<std::string>{"a"});
}

// --- the manual of this build ---

class UserManualTest : public ::testing::Test {
 protected:
  std::string html_ = ReadFile(kManual);
};

TEST_F(UserManualTest, IsAWholePage) {
  ASSERT_FALSE(html_.empty()) << kManual;
  // rfind from position 0 is a starts-with test: the doctype must be the very first bytes.
  EXPECT_EQ(html_.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html_.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(html_.find("</html>"), std::string::npos);
}

TEST_F(UserManualTest, EveryInternalLinkLeadsSomewhere) {
  EXPECT_EQ(BrokenInternalLinks(html_), std::vector<std::string>{});
  EXPECT_EQ(DuplicateIds(html_), std::vector<std::string>{});
}

TEST_F(UserManualTest, UsesNothingFromOutside) {
  EXPECT_EQ(OutsideResources(html_), std::vector<std::string>{});
}

TEST_F(UserManualTest, EveryPictureLiesBesideItAsASmallPng) {
  const std::vector<std::string> pictures = AttributeValues(html_, "src");
  // Without at least one picture, the checks below would pass with nothing checked.
  ASSERT_FALSE(pictures.empty());
  EXPECT_EQ(MissingPictures(html_, kManualFolder), std::vector<std::string>{});
  std::uintmax_t total = 0;
  for (const std::string& src : pictures) {
    const std::string path = kManualFolder + "/" + src;
    // Missing files are already reported above; skipping them keeps file_size from throwing.
    if (!Exists(path)) continue;
    // Each picture must begin with the eight-byte PNG signature; the explicit length keeps the
    // literal at exactly those bytes.
    EXPECT_EQ(ReadFile(path).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << src;
    total += std::filesystem::file_size(path);
  }
  // A picture referenced twice is counted twice in this total.
  EXPECT_LT(total, 400u * 1024) << "the manual's pictures should stay small";
  // Every picture has a text for readers who cannot see it.
  const std::regex image("<img\\b[^>]*>");
  // Requires the literal text ` alt="`, so an alt attribute in single quotes or in another case
  // fails here.
  for (std::sregex_iterator it(html_.begin(), html_.end(), image), end; it != end; ++it)
    EXPECT_NE(it->str().find(" alt=\""), std::string::npos) << it->str();
}

TEST_F(UserManualTest, HoldsEverySectionAndLinksItFromTheContents) {
  const char* const sections[] = {
      "contents", "window",      "workflow", "open",    "cutoff",     "score",
      "manual-scoring", "review", "grid",    "filter",  "export",     "finding",
      "auto-cutoff", "head",     "split",    "metrics", "calibration", "statistics",
      "results",  "cdb-format",  "actions",  "keys",    "menus",      "toolbar",
      "mouse",    "preferences", "cli",      "bad-files", "settings", "methods"};
  const std::vector<std::string> list = AttributeValues(html_, "id");
  const std::set<std::string> ids(list.begin(), list.end());
  const std::vector<std::string> hrefs = AttributeValues(html_, "href");
  const std::set<std::string> links(hrefs.begin(), hrefs.end());
  for (const char* section : sections) {
    // ids is a set, so the count is 0 or 1; this asks for presence, and DuplicateIds covers
    // uniqueness.
    EXPECT_EQ(ids.count(section), 1u) << section;
    // The contents section is the one exempt from needing a link to it.
    if (std::string(section) != "contents") {
      EXPECT_EQ(links.count(std::string("#") + section), 1u) << "nothing links to " << section;
    }
  }
}

TEST_F(UserManualTest, DefinesEveryMetricInOneRowOfTheMetricTable) {
  const std::size_t table = html_.find("<h2 id=\"metrics\">");
  const std::size_t end = html_.find("</table>", table);
  // Checked before substr, which would throw if the heading were absent. If no "</table>" follows,
  // the rows run to the end of the page.
  ASSERT_NE(table, std::string::npos);
  const std::string rows = html_.substr(table, end - table);
  for (int m = 0; m < kMetricCount; ++m) {
    // For metric 0 the row must hold "<td>0</td><td>" followed by its name and "</td>", with no
    // space between the cells.
    const std::string cells =
        "<td>" + std::to_string(m) + "</td><td>" + kMetricNames[m] + "</td>";
    EXPECT_NE(rows.find(cells), std::string::npos) << kMetricNames[m];
  }
}

// The grey levels the manual promises are the ones the program reads (and
// the pointer's read-out shows): measured here on a grey-scale and a colour
// file of the same neutral greys.
TEST_F(UserManualTest, StatesTheGreyLevelsImagesAreReadAt) {
  TempDir dir;
  // Writes a 2×1 bitmap of the given depth filled with one level, loads it as a field image and
  // returns its first pixel, or -1 if loading fails. Each depth reuses one file name.
  auto readBack = [&](int bits, int level) {
    BitmapImageClass image(2, 1, static_cast<std::int16_t>(bits));
    image.SetAllPixelsToValue(static_cast<std::uint8_t>(level));
    const std::string path = dir / ("level" + std::to_string(bits) + ".bmp");
    EXPECT_TRUE(image.SaveToFile(path));
    const auto read = LoadFieldImage(path, nullptr, nullptr);
    return read == nullptr ? -1 : static_cast<int>(read->GetScanLine(0)[0]);
  };
  for (int v : {0, 1, 2, 3, 100, 255}) {
    EXPECT_EQ(readBack(8, v), v) << "grey " << v;
    // Colour files read two levels lower, never below 0: 100 reads as 98, and 0, 1 and 2 all read
    // as 0.
    EXPECT_EQ(readBack(24, v), std::max(v - 2, 0)) << "colour " << v;
  }
  const std::size_t item = html_.find("<strong>Grey levels.</strong>");
  ASSERT_NE(item, std::string::npos);
  const std::string greyLevels = html_.substr(item, html_.find("</li>", item) - item);
  // Measured rather than written out: 100 − 98 gives "2", so the manual's wording must follow what
  // the loader actually does.
  const std::string lost = std::to_string(100 - readBack(24, 100));
  EXPECT_NE(greyLevels.find("grey-scale image"), std::string::npos) << greyLevels;
  EXPECT_NE(greyLevels.find("is read unchanged"), std::string::npos) << greyLevels;
  // The minus in this literal is the Unicode minus sign, which must match the manual's character
  // exactly.
  EXPECT_NE(greyLevels.find("reads as <var>v</var> − " + lost + " (0 for 0, 1 and 2)"),
            std::string::npos)
      << greyLevels;
  const std::size_t methods = html_.find("<div class=\"methods\">");
  ASSERT_NE(methods, std::string::npos);
  const std::string paragraph = html_.substr(methods, html_.find("</div>", methods) - methods);
  EXPECT_NE(paragraph.find("Grey-scale images were used as stored"), std::string::npos);
  EXPECT_NE(paragraph.find("colour images were converted"), std::string::npos);
}

TEST_F(UserManualTest, DescribesEveryCommandAndOptionOfTheCommandLine) {
  TempDir home;  // the program's log and settings go here
  // Processes started by popen inherit this variable, so the command-line runs below write into
  // the temporary folder.
  ScopedEnv env("STRANDEX_HOME", home.Path().c_str());
  const std::string cli = STRANDEX_CLI;
  const std::string help = Output(cli + " --help");
  ASSERT_NE(help.find("usage: strandex-cli"), std::string::npos);
  // The first line of the help must appear in the manual verbatim.
  EXPECT_NE(html_.find(help.substr(0, help.find('\n'))), std::string::npos)
      << "the manual quotes the program's own help";
  // A command line starts with exactly two spaces and a lowercase word; it is matched against each
  // line separately.
  const std::regex command("^  ([a-z]+) ");
  const std::regex option("--[a-z]+");
  int commands = 0;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, command)) continue;
    ++commands;
    const std::string name = m[1];
    // Each command needs an element with id "cli-" plus its name, and each option in its own help
    // text must appear in the manual right after "<code>".
    EXPECT_NE(html_.find("id=\"cli-" + name + "\""), std::string::npos) << name;
    const std::string text = Output(cli + " " + name + " --help");
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
      if (it->str() != "--help") {
        EXPECT_NE(html_.find("<code>" + it->str()), std::string::npos)
            << name << " " << it->str();
      }
  }
  // Exactly five commands must be listed, so a command added to or dropped from the help fails
  // here until the count is changed.
  EXPECT_EQ(commands, 5);
}

}  // namespace
