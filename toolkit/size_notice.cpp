// The too-small terminal's line; see size_notice.h.
#include "toolkit/size_notice.h"

namespace fvx {

namespace {

std::string SizeText(TerminalSize size) {
  return std::to_string(size.cols) + " x " + std::to_string(size.rows);
}

}  // namespace

std::vector<std::string> SizeNotice(std::string_view program, TerminalSize need,
                                    TerminalSize terminal) {
  const std::string text = std::string(program) + " needs a terminal of at least " +
                           SizeText(need) + "; this one is " + SizeText(terminal);
  const std::size_t width = terminal.cols > 0 ? static_cast<std::size_t>(terminal.cols) : 1;
  std::vector<std::string> rows;
  std::string row;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    if (!row.empty() && row.size() + 1 + word.size() > width) {
      rows.push_back(row);
      row.clear();
    }
    if (!row.empty()) row += ' ';
    row += word;
    while (row.size() > width) {
      rows.push_back(row.substr(0, width));
      row.erase(0, width);
    }
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
}

}  // namespace fvx
