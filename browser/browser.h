// The Browser: a framed window that views one file, as text or as a hex
// dump, through a cache of 4096-byte pages sized from a memory budget.
//
// The file is never held whole. Every operation reads bytes through one scan
// cursor (scanner.h) that points into the current cached page and calls the
// page loader only at page edges. A page-read failure abandons the running
// command: it is a PageReadFailure exception caught at the recovery scopes,
// BrowseLoop (the run ends with cmdError) and GoToPosition (the walk ends
// quietly). The operations the shell may call outside a run (auto-scroll,
// ToggleHex, ...) arm a scope of their own when none is armed, so a failure
// there ends that operation quietly and its status stays for the shell.
//
// The engine's fields live in BrowserState (browser_state.h), which the
// engine's own files include; the shell sees only what is below.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/charset.h"
#include "browser/program_output.h"
#include "browser/scanner.h"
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

// The Browser's command codes (the shell's, 200 and up, are its own).
namespace bcmd {
inline constexpr CommandCode cmdLeftEdge = 8;
inline constexpr CommandCode cmdRightEdge = 9;
inline constexpr CommandCode cmdLeft = 10;
inline constexpr CommandCode cmdRight = 11;
inline constexpr CommandCode cmdUp = 12;
inline constexpr CommandCode cmdDown = 13;
inline constexpr CommandCode cmdLeftTen = 16;
inline constexpr CommandCode cmdRightTen = 17;
inline constexpr CommandCode cmdPageUp = 18;
inline constexpr CommandCode cmdPageDown = 19;
inline constexpr CommandCode cmdTopOfFile = 22;
inline constexpr CommandCode cmdEndOfFile = 23;
inline constexpr CommandCode cmdSetMarker0 = 60;   // .. 69
inline constexpr CommandCode cmdJumpMarker0 = 70;  // .. 79
inline constexpr CommandCode cmdBlockBegin = 81;
inline constexpr CommandCode cmdBlockEnd = 82;
inline constexpr CommandCode cmdBlockEndScreen = 83;
inline constexpr CommandCode cmdBlockToggle = 84;
inline constexpr CommandCode cmdBlockWrite = 86;
inline constexpr CommandCode cmdJumpBlockBegin = 98;
inline constexpr CommandCode cmdJumpBlockEnd = 99;
inline constexpr CommandCode cmdGotoLine = 100;
inline constexpr CommandCode cmdSearchForward = 101;    // "Search for: " only
inline constexpr CommandCode cmdSearchBackward = 102;   // the same, backward
inline constexpr CommandCode cmdFind = 103;
inline constexpr CommandCode cmdFindNext = 105;
inline constexpr CommandCode cmdHexToggle = 106;
inline constexpr CommandCode cmdTabToggle = 107;
inline constexpr CommandCode cmdHighBitToggle = 111;
inline constexpr CommandCode cmdNewFile = 112;
inline constexpr CommandCode cmdLineEndsToggle = 113;
inline constexpr CommandCode cmdCharsetToggle = 114;
inline constexpr CommandCode cmdProgramOutputToggle = 115;
inline constexpr CommandCode cmdWrapToggle = 116;
inline constexpr CommandCode cmdFollow = 117;
inline constexpr CommandCode cmdLineNumbersToggle = 119;
inline constexpr CommandCode cmdBlockPrint = 118;
inline constexpr CommandCode cmdPickFileFromStart = 206;  // the shell's, in our table
inline constexpr CommandCode cmdAutoScrollBack = 208;     // the shell's, in our table
inline constexpr CommandCode kFirstShellCommand = 200;
}  // namespace bcmd

// Status codes of OpenFile besides DOS errors.

struct PositionMark {
  FilePos pos = -1;
  LineNumber line = 0;
  friend bool operator==(const PositionMark&, const PositionMark&) = default;
};

class Browser;
struct BrowserState;

using StatusHook = std::function<void(Browser&)>;
using PromptHook = std::function<bool(std::uint16_t id, const std::string& prompt,
                                      bool upper, bool trim, int max_length,
                                      std::string& text)>;
// One question for a file name: what the Browser asks of its file-name
// hook (the shell's file chooser or its plain prompt).
struct FileNameRequest {
  std::uint16_t id = 0;              // the PromptId
  std::string prompt;                // "New file: ", "File to write to: "
  bool upper = true;                 // the answer is turned to upper case
  bool trim = true;                  // blanks around the answer are dropped
  bool confirm_overwrite = false;    // an existing file needs a yes first
  bool must_exist = false;           // the answer must name an existing file
  // The answer comes back with its letters as typed (the field still shows
  // them upper case), for a file to write whose host name matters.
  bool keep_case = false;
  int max_length = static_cast<int>(kPathNameMax);
  std::string default_extension;     // the Browser's, filled in when it asks
};
// `name` holds the default on entry and the answer on return; false when
// the question was cancelled.
using FileNameHook = std::function<bool(const FileNameRequest& request, std::string& name)>;

// The engine's one command processor with its default key table; every
// Browser uses it. The shell adds its bindings to it.
CommandProcessor& BrowserCommands();
// The default key table, byte for byte, with its end byte.
std::vector<std::uint8_t> DefaultBrowserKeyTable();
// Room for the default table, the shell's bindings and a few more.
inline constexpr std::size_t kBrowserKeyTableCapacity = 400;

// A file that grows while it is viewed because something of the program
// writes it (a background copy): `running` says whether more may come;
// `ended` is called once, when it no longer does; `label` is what the top
// status line shows meanwhile ("Reading", "Unpacking").
struct GrowthHook {
  std::function<bool()> running;
  std::function<void()> ended;
  std::string label;
};

class Browser : public Window, private ScanHost {
 public:
  static constexpr int kUnit = 9;
  static constexpr std::int16_t kMaxColumn = 999;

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
  // The last file OpenFile opened with success: after a failed open, the
  // file that was on view before it (empty before any).
  const std::string& LastOpenedFile() const;

  // ---- Line ends. OpenFile picks each file's convention by the choice
  // (automatic unless the user fixed it); ToggleLineEnds switches the open
  // file's.
  void SetLineEndChoice(LineEndChoice choice);
  LineEndStyle FileLineEnds() const;
  void ToggleLineEnds();
  // ---- Character set. OpenFile picks each file's by the choice
  // (automatic unless the user fixed it); ToggleCharset switches the open
  // file's between code page 437 and UTF-8.
  void SetCharsetChoice(CharsetChoice choice);
  Charset FileCharset() const;
  // The open file's first page (or all of it, when shorter) holds a NUL
  // byte, as programs and libraries do and text does not.
  bool FirstPageHoldsNul() const;
  void ToggleCharset();
  // ---- Program output. OpenFile picks each file's by the choice
  // (automatic unless the user fixed it); ToggleProgramOutput switches the
  // open file's.
  void SetProgramOutputChoice(ProgramOutputChoice choice);
  bool ProgramOutput() const;
  void ToggleProgramOutput();

  // ---- Options.
  bool OptionIsOn(std::uint16_t bits) const;
  void OptionsOn(std::uint16_t bits);
  void OptionsOff(std::uint16_t bits);
  void ToggleOption(std::uint16_t bits);
  std::uint16_t BrowseOptions() const;
  std::uint8_t CharMask() const;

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
  // ---- Wrapped lines and the line-number column (text display; hex
  // display shows neither). OpenFile gives each file the defaults; the
  // toggles switch the open file's.
  void SetWrapDefault(bool on);
  void SetLineNumbersDefault(bool on);
  void ToggleWrap();
  void ToggleLineNumbers();
  // Whether the open file's lines wrap (also in hex display, where it
  // waits for text display).
  bool Wrapping() const;
  bool LineNumbersShown() const;

  // ---- The file's size. Read the size again and, when it changed,
  // bring the view in line (file_size.cpp); true when it changed. A file
  // that shrank tells the new size once ("File changed: it is now N
  // bytes"); one that grew only moves LastPos, so its new lines are
  // reachable. Counts are dropped either way, pages past the old or the new
  // end, markers and block marks past the new end. It reads no page.
  bool RefreshSize();

  // ---- Growth and follow mode (follow.cpp). While a growth hook runs,
  // the command loop waits for keys in short slices and reads the size
  // between them, so what arrives shows (the rows are drawn again when the
  // end is on the screen); with none, it waits for keys as it always did.
  // OpenFile drops the hook: the caller sets it after the open.
  void SetGrowthHook(GrowthHook hook);
  bool Growing() const;
  const std::string& GrowthLabel() const;
  // Ctrl-Q E: go to the end and show each growth of the file as it comes,
  // until a key (Esc only stops; any other key is then acted on). A file
  // truncated or replaced under its name is opened again by the name and
  // followed from its start, with the note "File rotated".
  void Follow();
  bool Following() const;
  // The next run starts by following (the command line's --follow).
  void FollowOnRun();
  // A note for the bottom status line ("File rotated"), or "".
  const std::string& Note() const;

  // ---- Positioning.
  void GoToLine(LineNumber line);
  void GoToPosition(FilePos pos);
  void CountLines();
  void SetTop(FilePos pos, LineNumber line);

  // ---- Search, markers, blocks, goto line, other file (search.cpp,
  // marks*.cpp, block_writer.cpp).
  // With `bytes` the text is a run of bytes (the shell's hexadecimal
  // search): it is never read as a pattern, and neither are its repeats.
  void Search(bool with_prompts, bool bytes = false);
  // Ask only "Search for: " and search with the last options, backward
  // (B added) or forward (B taken away).
  void SearchWithoutOptions(bool backward);
  void ToggleMarker(int n);
  void JumpToMarker(int n);
  void MarkBlockLine(PositionMark& mark, bool at_end);
  void MarkBlockToScreenEnd(PositionMark& mark);
  void JumpToBlockMark(const PositionMark& mark);
  void ToggleBlock();
  void AskLineNumber();
  void OpenOtherFile();
  // Copy the bytes from..to-1, masked with CharMask, into `buffer`; gives
  // how many were copied.
  int ReadRange(FilePos from, FilePos to, std::uint8_t* buffer, int capacity);

  // ---- The Browser's own virtual operations, in their order.
  virtual bool AskFileName(FileNameRequest request, std::string& name);
  virtual bool AskString(std::uint16_t id, const std::string& prompt,
                         bool upper, bool trim, int max_length,
                         std::string& text);
  virtual void UpdateStatus();
  virtual void PageLoaded(std::uint8_t* buffer, std::uint16_t count);
  virtual void WriteBlock(bool to_printer);

  // ---- State the shell reads.
  std::uint8_t Busy() const;
  // The work that showed the busy note is over (a caller that drew the
  // window outside a command, as the loop does before each command).
  void EndBusy();
  LineNumber TopLine() const;
  std::int16_t ColOffset() const;
  FilePos TopPos() const;
  FilePos BottomPos() const;
  FilePos LastPos() const;
  LineNumber LineCount() const;
  int PageCount() const;

  // ---- Window operations.
  void UpdateContents() override;
  void Run() override;  // BrowseLoop
  // After a resize: the window again, top line and ColOffset kept, and the
  // status lines through the status hook (also under a window shown over
  // the Browser).
  void LayOutAgain() override;

  // ---- Engine internals, for the engine's own files.
  BrowserState& State() { return *st_; }
  const BrowserState& State() const { return *st_; }
  Scanner& Scan();
  // Scan from the top row (the second form: from the bottom row).
  void ResetScan();
  void ResetScanAtBottom();
  // Scan from any position (ReadRange, search).
  void ResetScanAt(FilePos pos);
  void NoteDiskRead(bool forced);
  void ClearMarks();
  // Where a row lies in its line, for the row's colours, its marker, its
  // number and its cut marks. The default: a row that begins its line at
  // the scan position, drawn without a number.
  struct RowPlace {
    FilePos line_start = -1;   // -1: the scan position
    LineNumber line = 0;       // 0: no number shown
    bool first = true;         // the line's first row
  };
  void DrawRow(ScreenRow row, const RowPlace& place);
  void DrawRow(ScreenRow row);
  // Wrapped rows (wrapped_view.cpp).
  bool Wraps() const;
  FilePos TopRowPos() const;
  // The text columns, without the number column.
  int TextWidth() const;
  // Whether rows are drawn with the number column (text display).
  bool NumberColumn() const;
  // Draw the hit's cells of a row of the found line apart (hit_cells.h):
  // the row begins at `first` and shows `width` columns from screen column
  // `x`, `col_offset` of them hidden; the marker digit (when `marker`)
  // covers its first cell. The scan stays where it is.
  void MarkHit(ScreenRow row, FilePos first, bool marker, ScreenCol x, int width,
               int col_offset);
  void UpdateSliders();
  bool NarrowHex() const;
  // Text display of a file shown as program output.
  bool ProgramOutputShown() const;
  int RowSize() const;
  FilePos RowStart(FilePos pos) const;
  LineNumber RowNumber(FilePos pos) const;
  // Run `body`; when no recovery scope is armed, arm one so that a
  // page-read failure ends `body` quietly (defined in browser_state.h).
  template <typename Body>
  void Guard(Body&& body);
  // Run a long walk that Esc may stop (at a page edge): on Esc the view is
  // put back as it was before (top row, its number, the found row), the
  // busy note goes, and false is given. Nested walks are stopped by the
  // outermost (defined in browser_state.h).
  template <typename Body>
  bool Stoppable(Body&& body);

 protected:
  Browser(Rect text_area, const ColorSet& colors, std::uint32_t options);
  // CreateBrowser's step of sizing and allocating the page cache.
  bool AllocatePages(std::int32_t budget);

 private:
  // ScanHost.
  void DiskRead() override;
  void PageRead(std::uint8_t* buffer, std::uint16_t count) override;
  void ReadFailed(DosError error) override;
  void PageEdge() override;
  void Waiting() override;
  // After a read came up short: read the size again and show the file as
  // it is now (its end when the view was past it); with the size unchanged,
  // the short read is a read error as any other.
  void AfterShortRead();
  // GoToPosition's walk.
  void WalkToPosition(FilePos pos);
  // GoToLine's walk of many lines ahead, on the scan's workers.
  static constexpr LineNumber kFarLines = 4096;
  void WalkFar(LineNumber n);

  bool Dispatch(CommandCode command);
  // The search with the text and options the user last gave; G counts
  // only when they were just `prompted` for.
  void SearchWithAnswers(bool prompted);
  // "Search for: ", proposing the last text: false when cancelled or when
  // the answer is empty (which clears the search text).
  bool AskSearchText(std::string& text);
  bool MouseClick();
  void SetBarRanges();
  void SyncScan();
  void RecomputeCharMask();
  void LearnLineCount();
  void ChooseFileReading();
  void TopAtCountedEnd();
  // Wrapped rows (wrapped_view.cpp).
  void SetTopRow(FilePos row);
  void ForgetTopRow();
  void UseWrapLayout();
  void SkipRow();
  bool StepRow();
  FilePos LastRowBelow(FilePos line_start, FilePos limit);
  bool FitsOneRow(FilePos from, FilePos to);
  void ScanFrom(FilePos pos);
  bool PrevRowStart(FilePos& row, FilePos& line_start);
  void RowsDown(int n);
  void RowsUp(int n);
  void WrappedEnd();
  // Draw every row once with the number column `width` wide; gives the
  // width the numbers drawn need.
  int DrawRows(int number_width);
  int GuessNumberWidth() const;
  void DrawLineNumber(ScreenRow row, LineNumber line);
  void DrawCutMarks(ScreenRow row, ScreenCol x, int width, bool left, bool right);
  // Follow mode's and the growth hook's steps (follow.cpp).
  void WaitWhileGrowing();
  void FollowUntilAKey();
  bool LookAtGrowth();
  void ShowEnd();
  bool ReopenRotated();
  // The view has come near the end the Browser knows: read the size again
  // (file_size.cpp), so that bytes appended since are within reach.
  void RefreshSizeAtEnd();
  // A walk to the end (a count, a search) takes in what was appended.
  void RefreshSizeIfGrown();

  std::unique_ptr<BrowserState> st_;
};

}  // namespace fvx
