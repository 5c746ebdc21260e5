// The Browser: a framed window that views one file, as text or as a hex
// dump, through a cache of 4096-byte pages sized from a memory budget.
//
// The file is never held whole. Every operation reads bytes through one scan
// cursor (ScanState) that points into the current cached page and calls the
// page loader only at page edges. A page-read failure abandons the running
// command: it is a PageReadFailure exception caught at the two recovery
// scopes, BrowseLoop and GoToPosition.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/dos.h"
#include "toolkit/window.h"

namespace fvx {

// Option bits of BrowseOptions.
namespace bopt {
inline constexpr std::uint16_t kHex = 0x0001;
inline constexpr std::uint16_t kTabs = 0x0002;
inline constexpr std::uint16_t kStripHigh = 0x0004;
inline constexpr std::uint16_t kArrowsPage = 0x0008;
inline constexpr std::uint16_t kOpened = 0x0010;
}  // namespace bopt

// PromptIds of the Browser's questions.
namespace prompt_id {
inline constexpr std::uint16_t kLineNumber = 39000;
inline constexpr std::uint16_t kOptions = 39001;
inline constexpr std::uint16_t kWriteTo = 39002;
inline constexpr std::uint16_t kNewFile = 39004;
inline constexpr std::uint16_t kSearchFor = 39010;
}  // namespace prompt_id

struct PositionMark {
  FilePos pos = -1;
  LineNumber line = 0;
};

class Browser;

using StatusHook = std::function<void(Browser&)>;
using PromptHook = std::function<bool(std::uint16_t id, const std::string& prompt,
                                      bool upper, bool trim, int max_length,
                                      std::string& text)>;
using FileNameHook = std::function<bool(
    std::uint16_t id, const std::string& prompt, bool upper, bool trim,
    bool confirm_overwrite, bool must_exist, int max_length,
    const std::string& default_extension, std::string& name)>;

// The engine's one command processor with its default key table; every
// Browser uses it. The shell adds its bindings to it.
CommandProcessor& BrowserCommands();
// The default key table, byte for byte (tests compare it).
std::vector<std::uint8_t> DefaultBrowserKeyTable();
inline constexpr std::size_t kBrowserKeyTableCapacity = 300;

class Browser : public Window {
 public:
  static constexpr int kUnit = 9;
  static constexpr FilePos kMaxFileSize = 0x7FFFFFFF;

  // Gives the Browser, or nullptr with StartupStatus() = 8 when the budget
  // holds fewer than two pages or an allocation fails.
  static std::unique_ptr<Browser> CreateBrowser(Rect text_area,
                                                const ColorSet& colors,
                                                std::uint32_t options,
                                                std::int32_t budget);
  ~Browser() override;  // DisposeWindow: frees the pages, closes the file

  // ---- File.
  void OpenFile(const std::string& name);
  void CloseFile();
  const std::string& FileName() const;

  // ---- Options.
  bool OptionIsOn(std::uint16_t bits) const;
  void OptionsOn(std::uint16_t bits);
  void OptionsOff(std::uint16_t bits);
  void ToggleOption(std::uint16_t bits);

  // ---- Hooks.
  void SetStatusHook(StatusHook hook);
  void SetPromptHook(PromptHook hook);
  void SetFileNameHook(FileNameHook hook);

  // ---- Movement and modes (the shell calls some directly).
  void ScrollUpOne();
  void ScrollDownOne();
  void PageUp();
  void PageDown();
  void TopOfFile();
  void EndOfFile(bool after_end);
  void ScrollLeft(int n);
  void ScrollRight(int n);
  void LeftEdge();
  void RightEdge();
  void ToggleHex();
  void ToggleHighBit();
  void GoToLine(LineNumber line);
  void GoToPosition(FilePos pos);
  void CountLines();
  void SetTop(FilePos pos, LineNumber line);

  // ---- Search, marks and blocks.
  void Search(bool with_prompts);

  // ---- State the shell reads.
  std::uint8_t Busy() const;
  LineNumber TopLine() const;
  std::int16_t ColOffset() const;
  FilePos TopPos() const;
  FilePos LastPos() const;

  // Window operations.
  void UpdateContents() override;
  void Run() override;  // BrowseLoop

 private:
  Browser(Rect text_area, const ColorSet& colors, std::uint32_t options);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fvx
