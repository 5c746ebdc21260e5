// What the search rows share: the Browser's prompts answered as a user
// types the search, and the search tools' shell lines timed.
#pragma once

#include <cstdint>
#include <iostream>
#include <string>

#include "bench/measure.h"
#include "browser/browser.h"

namespace fvx {

// While it lives, the Browser's search prompt is answered with `text` and
// its options prompt with `options`; "not found" is counted, not told, and
// every other message is told on standard error. At its end the Browser
// asks nothing and tells every message, as the bench sets it up.
class SearchAnswers {
 public:
  explicit SearchAnswers(Browser& browser) : browser_(browser) {
    browser_.SetErrorHandler([this](int, StatusCode& code, const std::string& message) {
      if (code == kNotFound) {
        ++not_found;
      } else {
        std::cerr << "fvx-bench: " << message << " (" << code << ")\n";
      }
    });
    browser_.SetPromptHook([this](std::uint16_t id, const std::string&, bool, bool, int,
                                  std::string& answer) {
      answer = id == kOptionsPrompt ? options : text;
      return true;
    });
  }
  ~SearchAnswers() {
    browser_.SetPromptHook({});
    browser_.SetErrorHandler([](int, StatusCode& code, const std::string& message) {
      std::cerr << "fvx-bench: " << message << " (" << code << ")\n";
    });
  }
  SearchAnswers(const SearchAnswers&) = delete;
  SearchAnswers& operator=(const SearchAnswers&) = delete;

  std::string text;
  std::string options;
  int not_found = 0;

 private:
  static constexpr std::uint16_t kOptionsPrompt = 39001;
  static constexpr StatusCode kNotFound = 27100;
  Browser& browser_;
};

// Seconds of a search tool's shell line, its output thrown away. grep and
// rg exit with 1 when they count nothing: the expected outcome here.
inline double TimeSearchTool(const std::string& line) {
  return TimeCommand(line + " > /dev/null || true");
}

}  // namespace fvx
