/*
 * Holds the helpers that every command-line command shares. Arguments are split into positional
 * ones and ordered (name, value) option pairs. Numbers are checked against bounds. Yes/no
 * questions take a fixed answer, a terminal prompt, or "no". A path is loaded either as one
 * image's data set or as a folder summary. Printable escapes every file name and message before it
 * reaches stderr through Warn, Fail and the message-box provider.
 */
#include "CliSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "AppPaths.h"
#include "DataSets.h"
#include "ImagePaths.h"
#include "StagingFolders.h"
#include "SystemInfo.h"

// A linear scan, so the order of the options does not matter here.
bool Arguments::Has(const std::string& name) const {
  for (const auto& [key, value] : options)
    if (key == name) return true;
  return false;
}

// With duplicates the first occurrence wins: "--jobs 2 --jobs 4" gives "2"; a flag gives "".
std::optional<std::string> Arguments::Value(const std::string& name) const {
  for (const auto& [key, value] : options)
    if (key == name) return value;
  return std::nullopt;
}

bool ParseArguments(const std::vector<std::string>& args, const std::vector<std::string>& flags,
                    const std::vector<std::string>& withValue, Arguments& out, std::string& error) {
  auto in = [](const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Single-dash arguments, a lone "-", and everything after the first "--" are positional; a
    // second "--" is then kept as positional too.
    if (optionsEnded || arg.rfind("--", 0) != 0) {
      out.positional.push_back(arg);
      continue;
    }
    std::string value;
    const auto eq = arg.find('=');
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    // A flag written with "=" is not accepted as a flag: "--yes=1" is reported as an unknown
    // option unless "--yes" is also listed in `withValue`.
    if (in(flags, arg) && eq == std::string::npos) {
      out.options.push_back({arg, ""});
    } else if (in(withValue, arg)) {
      if (eq == std::string::npos) {
        if (i + 1 >= args.size()) {
          error = arg + " needs a value";
          return false;
        }
        // The next argument is taken even if it looks like an option: "--cutoff --auto" gives the
        // cutoff the text "--auto".
        value = args[++i];
      }
      out.options.push_back({arg, value});
    } else {
      // The whole argument is quoted, including any "=value" part.
      error = "unknown option " + args[i];
      return false;
    }
  }
  return true;
}

std::optional<long> ParseNumber(const std::string& text, long low, long high) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // strtol skips leading spaces and takes a sign, so " +7" parses, while "12x" stops early and is
  // rejected. An overflow returns LONG_MAX, which fails any bound below it. Example: "300" with
  // bounds 0..255 gives nothing.
  if (*end != '\0' || value < low || value > high) return std::nullopt;
  return value;
}

void TerminalMessageBoxProvider::ShowError(const std::string& text, const std::string& caption) {
  std::cerr << Printable(caption) << ": " << Printable(text) << '\n';
}

int TerminalMessageBoxProvider::AskYesNo(const std::string& text, const std::string& caption) {
  // A fixed answer (from --yes or --no) is echoed, so logs show what was decided.
  if (answer_) {
    std::cerr << Printable(caption) << ": " << Printable(text) << " -> "
              << (*answer_ == kIdYes ? "yes" : "no") << '\n';
    return *answer_;
  }
  // Without a terminal on stdin, nobody can answer, so the question is declined.
  if (!isatty(STDIN_FILENO)) {
    std::cerr << Printable(caption) << ": " << Printable(text)
              << " -> no (give --yes to replace)\n";
    return kIdNo;
  }
  std::cerr << Printable(caption) << ": " << Printable(text) << " [y/N] " << std::flush;
  std::string reply;
  std::getline(std::cin, reply);
  // Only a reply starting with y or Y means yes; an empty line or end of input means no.
  return !reply.empty() && (reply[0] == 'y' || reply[0] == 'Y') ? kIdYes : kIdNo;
}

std::optional<std::string> LoadDataSetOf(const std::string& path, WellRecord& well,
                                         std::string& name) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    WarnOfSkippedEntries(path);
    std::vector<std::string> notes;
    // Whatever the summary notes is passed on as warnings, and the folder case always returns
    // without a message.
    BuildFolderSummary(path, well, {}, &notes);
    for (const std::string& note : notes) Warn(note);
    name = AsFolder(path);
    return std::nullopt;
  }
  // The name is set before any check, so a caller can still name the image when an error comes
  // back.
  name = FileNameOf(path);
  if (!FileExists(path)) return path + ": no such file or folder";
  // Interrupted results are restored before the data set's existence is checked, so a restored
  // data set counts as results.
  if (std::string note; RestoreInterruptedResults(path, note)) Warn(note);
  if (!FileExists(DataSetPathOf(path))) return path + ": no results yet (score it first)";
  std::string why;
  if (!LoadImageDataSet(path, well, &why)) return path + ": " + why;
  if (!why.empty()) Warn(why);  // what the file could not give
  return std::nullopt;
}

namespace {

// The length of the UTF-8 sequence at `at`, or 0 when none starts there.
std::size_t Utf8Length(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length;
  // Only the second byte's range narrows; the third and fourth bytes are always 0x80..0xBF.
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off at the end of the text is not UTF-8.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

}  // namespace

std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      // A valid sequence is copied whole; for example é (0xC3 0xA9) passes unchanged. Any other
      // high byte falls through to an octal escape.
      if (const std::size_t length = Utf8Length(text, i)) {
        out.append(text, i, length);
        i += length;
        continue;
      }
    }
    ++i;
    switch (c) {
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\r':
        out += "\\r";
        continue;
      default:
        break;
    }
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      // Always three octal digits, so a following digit cannot be read as part of the escape. For
      // example, byte 0xE9 (233) gives 3, (233 >> 3) & 7 = 5 and 233 & 7 = 1, so "\351".
      const char octal[] = {'\\', static_cast<char>('0' + (c >> 6)),
                            static_cast<char>('0' + ((c >> 3) & 7)),
                            static_cast<char>('0' + (c & 7)), '\0'};
      out += octal;
    }
  }
  return out;
}

void WarnOfSkippedEntries(const std::string& folder) {
  for (const SkippedEntry& entry : SkippedFolderEntries(folder))
    Warn(SkippedEntryText({AsFolder(folder) + entry.name, entry.reason}));
}

void Warn(const std::string& message) {
  std::cerr << "strandex-cli: warning: " << Printable(message) << '\n';
}

// The status is returned so that commands can write `return Fail(...)`.
int Fail(const std::string& message, int status) {
  std::cerr << "strandex-cli: " << Printable(message) << '\n';
  return status;
}
