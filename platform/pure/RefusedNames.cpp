/*
 * Decides from the text alone whether Windows would refuse a path. AfterRoot first drops the
 * drive, share or prefix, whose colon or question mark would otherwise count as forbidden; the
 * rest is then cut at either kind of slash and each part judged by RefusedPart until one is
 * refused.
 */
#include "platform/pure/RefusedNames.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace platform {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The path's first part, and what follows the separator after it.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
  const std::size_t end = path.find_first_of("\\/");
  if (end == std::string_view::npos) return {path, {}};
  return {path.substr(0, end), path.substr(end + 1)};
}

// A share's path without its server and share.
std::string_view AfterShare(std::string_view path) {
  // "server\share\a.bmp" leaves "a.bmp"; with no more than a server and share, nothing is left.
  return SplitFirst(SplitFirst(path).second).second;
}

// What follows the root: "C:", "\\server\share", "\\?\C:", "\\?\UNC\server\share".
std::string_view AfterRoot(std::string_view path) {
  const auto starts = [&](std::string_view prefix) {
    return path.substr(0, prefix.size()) == prefix;
  };
  // Tested before the plain share, which also begins with two separators and would swallow "?" and
  // "C:" as server and share.
  if (starts("\\\\?\\") || starts("\\\\.\\")) {
    path.remove_prefix(4);
    if (path.substr(0, 4) == "UNC\\") return AfterShare(path.substr(4));
  } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    return AfterShare(path.substr(2));
  }
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
    path.remove_prefix(2);
  return path;
}

// Only the text before the first dot counts, less trailing spaces and in capitals: "nul .txt"
// becomes "NUL". "COM10" passes, as one digit at most may follow.
bool IsDeviceName(std::string_view part) {
  std::string base(part.substr(0, part.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  if (base.rfind("COM", 0) != 0 && base.rfind("LPT", 0) != 0) return false;
  const std::string_view number = std::string_view(base).substr(3);
  // Superscript one, two and three in UTF-8: two bytes each, so the single-digit test misses them.
  static constexpr std::array<std::string_view, 3> kSuperscripts{"\xC2\xB9", "\xC2\xB2",
                                                                 "\xC2\xB3"};
  if (number.size() == 1 && std::isdigit(static_cast<unsigned char>(number[0]))) return true;
  for (const std::string_view superscript : kSuperscripts)
    if (number == superscript) return true;
  return false;
}

bool RefusedPart(std::string_view part) {
  // Empty parts come from leading or doubled separators; "." and ".." must pass before the
  // trailing-dot test.
  if (part.empty() || part == "." || part == "..") return false;
  for (const char c : part) {
    // Without the cast, UTF-8 bytes would be negative where char is signed and count as control
    // characters.
    if (static_cast<unsigned char>(c) < 0x20) return true;
    if (std::string_view("<>:\"|?*").find(c) != std::string_view::npos) return true;
  }
  return part.back() == '.' || part.back() == ' ' || IsDeviceName(part);
}

}  // namespace

bool RefusedByWindows(std::string_view path) {
  for (path = AfterRoot(path); !path.empty();) {
    const auto [part, rest] = SplitFirst(path);
    if (RefusedPart(part)) return true;
    path = rest;
  }
  return false;
}

}  // namespace platform
