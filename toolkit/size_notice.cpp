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
  // Words, the two sizes each one word: "80 x 24" is never broken.
  std::vector<std::string> words;
  const std::string lead = std::string(program) + " needs a terminal of at least";
  // Runs of blanks in the program name add no empty words, because a piece is kept only when end
  // is past start.
  for (std::size_t start = 0; start < lead.size();) {
    std::size_t end = lead.find(' ', start);
    if (end == std::string::npos) end = lead.size();
    if (end > start) words.push_back(lead.substr(start, end - start));
    start = end + 1;
  }
  words.push_back(SizeText(need) + ";");
  for (const char* word : {"this", "one", "is"}) words.emplace_back(word);
  words.push_back(SizeText(terminal));

  // At least 1, since with a width of 0 the cutting loop below would never shorten the row and
  // never end.
  const std::size_t width = terminal.cols > 0 ? static_cast<std::size_t>(terminal.cols) : 1;
  std::vector<std::string> rows;
  std::string row;
  for (const std::string& word : words) {
    // The 1 is the joining blank: at width 10, "FVX needs" and "a" would take 9 + 1 + 1 = 11, so
    // "a" starts a new row.
    if (!row.empty() && row.size() + 1 + word.size() > width) {
      rows.push_back(row);
      row.clear();
    }
    if (!row.empty()) row += ' ';
    row += word;
    // Only a word longer than a whole row gets here; its tail stays in the open row, so the next
    // word can still join it.
    while (row.size() > width) {
      rows.push_back(row.substr(0, width));
      row.erase(0, width);
    }
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
}

}  // namespace fvx
