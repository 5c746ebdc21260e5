// A framed window over help text linked into the program, in topics.
// Up/Down scroll a line, PgUp/PgDn a page, Home/End to the ends; Esc leaves.
// The window's "more" headers show their pieces while there is more text
// above or below.
#pragma once

#include <string>
#include <vector>

#include "toolkit/window.h"

namespace fvx {

struct HelpTopic {
  std::string name;
  std::vector<std::string> lines;  // code page 437 text
};

class HelpWindow : public Window {
 public:
  HelpWindow(Rect text_area, const ColorSet& colors, std::uint32_t options,
             const std::vector<HelpTopic>* topics);

  // Select topic n (from 1) and show it from its first line.
  void ShowHelpTopic(int topic);
  int Topic() const { return topic_; }
  const HelpTopic* CurrentTopic() const;
  int FirstLine() const { return first_line_; }

  // The header that shows the topic's name (set by the owner; -1 = none):
  // the name cut to 58 characters with one blank on each side.
  void SetTopicHeader(int header) { topic_header_ = header; }
  // The "more" headers to keep up to date.
  void AddMoreIndicator(int header) { more_headers_.push_back(header); }

  void UpdateContents() override;
  void Run() override;

 private:
  void UpdateHeaders();
  void ScrollTo(int first_line);
  // The first line shown when the view is at the end of the topic.
  int LastFirstLine() const;
  const std::vector<HelpTopic>* topics_;
  int topic_ = 0;
  int first_line_ = 0;   // 0-based index of the top line shown
  int topic_header_ = -1;
  std::vector<int> more_headers_;
  CommandProcessor keys_;
};

}  // namespace fvx
