// A Browser on a scripted screen, over files in a temporary directory that
// is drive C. The window sits where the shell puts it: text area columns 1
// to 79 and rows 3 to 24, frame one row higher and one column wider, a
// vertical scroll bar on the right and a horizontal one on top.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "browser/browser_state.h"
#include "tests/support/scripted_session.h"
#include "tests/support/temp_dir.h"
#include "dos/dos.h"
#include "toolkit/cell.h"
#include "toolkit/screen.h"

namespace fvx::browser_test {

struct Report {
  int unit = 0;
  StatusCode code = 0;
  std::string message;
};

// Pair i has colour attribute 0x10 + i: text 0x10, found 0x15, block 0x1F,
// marker 0x20.
inline ColorSet TestColors() {
  ColorSet colors{};
  for (int i = 0; i < kColorSetSize; ++i) {
    colors[static_cast<std::size_t>(i)] = {static_cast<Attr>(0x10 + i), 0x07};
  }
  return colors;
}

class BrowserTest : public ::testing::Test {
 protected:
  static constexpr Rect kShellArea{1, 3, 79, 24};

  void TearDown() override {
    browser_.reset();
    dos_.reset();
    session_.reset();
  }

  // Sessions and the Browser; budget in bytes (8 pages by default).
  void Start(Rect area = kShellArea, std::int32_t budget = 8 * kPageCost) {
    session_.emplace(25);
    dos_ = std::make_unique<DosSession>("C=" + dir_.string() + more_drives_, 0);
    browser_ = Browser::CreateBrowser(area, TestColors(), wopt::kDefault, budget);
    ASSERT_NE(browser_, nullptr);
    Browser& b = *browser_;
    b.SetFrameRect({area.x1, area.y1 - 1, area.x2 + 1, area.y2});
    b.AddFrameScrollBar(BarSide::kRight, 0, 2147483647);
    b.SetScrollBarSpan(BarSide::kRight, 1, 0);
    b.AddFrameScrollBar(BarSide::kTop, 0, 2147483647);
    b.SetErrorHandler([this](int unit, StatusCode& code, const std::string& message) {
      reports_.push_back({unit, code, message});
    });
    BrowserCommands().EnableMouseCommands(true);
  }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // "line 1\r\n" .. "line N\r\n".
  static std::string NumberedLines(int count, const char* end = "\r\n") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + end;
    return text;
  }
  // Write, open and show.
  void View(const std::string& bytes, const std::string& name = "VIEW.TXT") {
    Write(name, bytes);
    B().OpenFile("C:\\" + name);
    ASSERT_EQ(B().Status(), 0) << "open failed";
    B().ShowWindow();
  }

  Browser& B() { return *browser_; }
  BrowserFileState& F() { return B().State().f; }

  // The text area's row i (from 1) as raw code page 437 bytes.
  std::string TextRow(int i) const {
    std::string text;
    const Rect area = browser_->TextRect();
    for (ScreenCol col = area.x1; col <= area.x2; ++col) {
      text += static_cast<char>(ReadCell(area.y1 + i - 1, col).ch);
    }
    return text;
  }
  std::string TextRowTrimmed(int i) const {
    std::string text = TextRow(i);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  // The text area's row i (from 1) as it shows, in UTF-8, trailing blanks
  // dropped.
  std::string Shown(int i) const {
    std::vector<Cell> cells;
    const Rect area = browser_->TextRect();
    for (ScreenCol col = area.x1; col <= area.x2; ++col) {
      cells.push_back(ReadCell(area.y1 + i - 1, col));
    }
    std::string text = test::Utf8(CellsText(cells.data(), static_cast<int>(cells.size())));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  // A search for `text` with the options `options`, answered at the
  // prompts as the user types them.
  void Find(const std::string& text, const std::string& options) {
    B().SetPromptHook([text, options](std::uint16_t id, const std::string&, bool, bool, int,
                                      std::string& answer) {
      answer = id == prompt_id::kOptions ? options : text;
      return true;
    });
    B().Search(true);
  }
  Attr TextAttr(int i, int col = 1) const {
    return ReadCell(browser_->TextRect().y1 + i - 1, browser_->TextRect().x1 + col - 1).attr;
  }

  test::TempDir temp_{"fvx-browser"};
  const std::filesystem::path dir_ = temp_.Path();
  std::optional<test::ScriptedSession> session_;
  std::string more_drives_;  // ";D=..." after drive C, for Start
  std::unique_ptr<DosSession> dos_;
  std::unique_ptr<Browser> browser_;
  std::vector<Report> reports_;
};

}  // namespace fvx::browser_test
