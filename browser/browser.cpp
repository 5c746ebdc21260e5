// The Browser object: construction from a memory budget, opening and closing
// the file, the option word, hooks and the questions it asks through them.
//
// OpenFile also empties the page cache before it opens, not only after a
// successful open: pages of the previous file must never be shown under the
// new one's positions, even when the open fails and the shell goes on to
// choose a display mode for the file it tried.
#include <algorithm>
#include <cstring>
#include <limits>

#include "browser/browser_state.h"
#include "dos/standard_input.h"
#include "toolkit/color_roles.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"

namespace fvx {

Browser::Browser(Rect text_area, const ColorSet& colors, std::uint32_t options)
    : Window(text_area, colors, options | wopt::kOwnContents, &BrowserCommands(), kUnit),
      st_(std::make_unique<BrowserState>(static_cast<ScanHost&>(*this))) {
  BrowserState& s = *st_;
  s.options = bopt::kTabs | bopt::kArrowsPage;
  s.view_width = text_area.Width();
  s.block_colors = colors[color_role::kBlock];
  s.marker_colors = colors[color_role::kMarker];
  s.found_colors = colors[color_role::kHighlight];
  RecomputeCharMask();
}

std::unique_ptr<Browser> Browser::CreateBrowser(Rect text_area, const ColorSet& colors,
                                                std::uint32_t options,
                                                std::int32_t budget) {
  std::unique_ptr<Browser> browser(new Browser(text_area, colors, options));
  if (!browser->AllocatePages(budget)) {
    StartupStatus() = status::kNoMemory;
    return nullptr;
  }
  return browser;
}

bool Browser::AllocatePages(std::int32_t budget) {
  budget = std::min(budget, LargestFreeBlock());
  const std::int32_t pages = budget / kPageCost;
  if (pages < 2) return false;
  if (!st_->cache.Allocate(pages)) return false;
  st_->cache.Clear();
  return true;
}

Browser::~Browser() {
  st_->cache.Release();
  CloseFile();
}

// ---- File.

void Browser::OpenFile(const std::string& name) {
  BrowserState& s = *st_;
  CloseFile();
  s.f = BrowserFileState{};
  s.growth = {};
  s.f.wrap = s.wrap_default;
  s.f.numbers = s.numbers_default;
  s.wrap_rows.Forget();
  ClearMarks();
  s.cache.Clear();
  s.f.file_name = Cut(UpcaseString(name), kPathNameMax);
  SyncScan();
  s.scan.ForgetLines();  // another file of the same size keeps the layout
  s.source.Forget();
  if (DosError error = s.file.OpenRead(s.f.file_name); error != 0) {
    ReportError(static_cast<StatusCode>(error), "Unable to open file");
    return;
  }
  std::int64_t size = 0;
  if (DosError error = s.file.Size(size); error != 0) {
    s.file.Close();
    ReportError(static_cast<StatusCode>(error), "Unable to open file");
    return;
  }
  s.f.last_pos = size - 1;
  SyncScan();
  if (size == 0) {
    ReportError(status::kFileEmpty);
    return;
  }
  s.f.top_line = 1;
  SetBarRanges();
  s.options |= bopt::kOpened;
  ChooseFileReading();
  if (Status() == 0) s.last_opened = s.f.file_name;
}

// The first page decides the line ends, the character set and, for
// standard input, whether it is program output, unless the user fixed
// them, and tells whether it holds a NUL byte (for the shell's choice of
// hex display); a failed read of it leaves its status standing, as any
// failed open does, and the file is read as DOS text in code page 437, as
// it is.
void Browser::ChooseFileReading() {
  BrowserState& s = *st_;
  const bool standard_input = !StandardInputHostFile(s.f.file_name).empty();
  s.f.line_ends = ChooseLineEnds(s.line_end_choice, nullptr, 0);
  s.f.charset = ChooseCharset(s.charset_choice, nullptr, 0, false);
  s.f.program_output = ChooseProgramOutput(s.program_output_choice, standard_input, nullptr, 0);
  Guard([&] {
    s.scan.Reset(0);
    const Scanner::PageBytes page = s.scan.CurrentPage();
    const auto count = static_cast<std::size_t>(page.count);
    s.f.line_ends = ChooseLineEnds(s.line_end_choice, page.bytes, count);
    s.f.charset = ChooseCharset(s.charset_choice, page.bytes, count, page.count <= s.f.last_pos);
    s.f.program_output =
        ChooseProgramOutput(s.program_output_choice, standard_input, page.bytes, count);
    s.f.first_page_nul = std::memchr(page.bytes, 0, count) != nullptr;
    s.scan.Reset(0);
  });
  SyncScan();
}

void Browser::SetLineEndChoice(LineEndChoice choice) { st_->line_end_choice = choice; }
LineEndStyle Browser::FileLineEnds() const { return st_->f.line_ends; }
void Browser::SetCharsetChoice(CharsetChoice choice) { st_->charset_choice = choice; }
Charset Browser::FileCharset() const { return st_->f.charset; }
void Browser::SetProgramOutputChoice(ProgramOutputChoice choice) {
  st_->program_output_choice = choice;
}
bool Browser::ProgramOutput() const { return st_->f.program_output; }
bool Browser::ProgramOutputShown() const {
  return st_->f.program_output && !OptionIsOn(bopt::kHex);
}
bool Browser::FirstPageHoldsNul() const { return st_->f.first_page_nul; }

void Browser::CloseFile() {
  st_->source.Forget();
  if (st_->file.IsOpen()) st_->file.Close();
}

const std::string& Browser::FileName() const { return st_->f.file_name; }
const std::string& Browser::LastOpenedFile() const { return st_->last_opened; }

void Browser::ClearMarks() {
  BrowserFileState& f = st_->f;
  for (PositionMark& mark : f.markers) mark = {-1, -1};
  f.block_begin = {0, 0};
  f.block_end = {0, 0};
  f.found_pos = -1;
  RecomputeCharMask();
}

// ---- Options.

void Browser::RecomputeCharMask() {
  st_->char_mask = (st_->options & bopt::kStripHigh) ? 0x7F : 0xFF;
}

bool Browser::OptionIsOn(std::uint16_t bits) const {
  return (st_->options & bits) == bits;
}

void Browser::OptionsOn(std::uint16_t bits) {
  BrowserState& s = *st_;
  if ((bits & bopt::kHex) && !(s.options & bopt::kHex)) {
    std::swap(s.f.line_count, s.f.other_line_count);
    ClearMarks();
  }
  s.options = static_cast<std::uint16_t>(s.options | bits);
  RecomputeCharMask();
  SyncScan();
}

void Browser::OptionsOff(std::uint16_t bits) {
  BrowserState& s = *st_;
  if ((bits & bopt::kHex) && (s.options & bopt::kHex)) {
    std::swap(s.f.line_count, s.f.other_line_count);
    ClearMarks();
  }
  s.options = static_cast<std::uint16_t>(s.options & ~bits);
  RecomputeCharMask();
  SyncScan();
}

void Browser::ToggleOption(std::uint16_t bits) {
  st_->options = static_cast<std::uint16_t>(st_->options ^ bits);
  UpdateContents();
}

std::uint16_t Browser::BrowseOptions() const { return st_->options; }
std::uint8_t Browser::CharMask() const { return st_->char_mask; }

// ---- Hooks and questions.

void Browser::SetStatusHook(StatusHook hook) { st_->status_hook = std::move(hook); }
void Browser::SetPromptHook(PromptHook hook) { st_->prompt_hook = std::move(hook); }
void Browser::SetFileNameHook(FileNameHook hook) { st_->file_name_hook = std::move(hook); }

bool Browser::AskString(std::uint16_t id, const std::string& prompt, bool upper,
                        bool trim, int max_length, std::string& text) {
  if (Processor() != nullptr && Processor()->HasPendingString()) {
    text = Processor()->TakePendingString();
    return true;
  }
  if (!st_->prompt_hook) return false;
  return st_->prompt_hook(id, prompt, upper, trim, max_length, text);
}

bool Browser::AskFileName(FileNameRequest request, std::string& name) {
  if (Processor() != nullptr && Processor()->HasPendingString()) {
    name = Processor()->TakePendingString();
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('\\');
    const bool has_extension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (!name.empty() && !has_extension && !st_->default_extension.empty()) {
      name += "." + st_->default_extension;
    }
    return true;
  }
  if (!st_->file_name_hook) return false;
  request.default_extension = st_->default_extension;
  return st_->file_name_hook(request, name) && !name.empty();
}

void Browser::UpdateStatus() {
  if (st_->status_hook && IsCurrentWindow() && WritingToRealScreen()) {
    st_->status_hook(*this);
  }
}

void Browser::PageLoaded(std::uint8_t*, std::uint16_t) {}

// ---- Reading.

void Browser::NoteDiskRead(bool forced) {
  std::uint8_t& busy = st_->f.busy;
  if (busy == 255) return;
  if (busy == 1 || forced) {
    busy = 255;
    UpdateStatus();
    // The note is for a command that may take a while before it next
    // waits for a key (when the screen goes out anyway): send it now.
    FlushScreen();
  } else {
    busy = 1;
  }
}

void Browser::DiskRead() { NoteDiskRead(false); }
void Browser::PageRead(std::uint8_t* buffer, std::uint16_t count) { PageLoaded(buffer, count); }
void Browser::ReadFailed(DosError error) {
  ReportError(static_cast<StatusCode>(error), "Error reading file");
}

bool Browser::NarrowHex() const {
  return st_->view_width <= 50 && st_->f.last_pos < 524280;
}
int Browser::RowSize() const { return NarrowHex() ? 8 : 16; }
FilePos Browser::RowStart(FilePos pos) const { return pos - pos % RowSize(); }
LineNumber Browser::RowNumber(FilePos pos) const {
  return static_cast<LineNumber>(pos / RowSize() + 1);
}

void Browser::SyncScan() {
  Scanner::Layout layout;
  layout.last_pos = st_->f.last_pos;
  layout.mask = st_->char_mask;
  layout.hex = (st_->options & bopt::kHex) != 0;
  layout.row_size = RowSize();
  layout.line_ends = st_->f.line_ends;
  st_->scan.SetLayout(layout);
}

Scanner& Browser::Scan() { return st_->scan; }

void Browser::ResetScan() {
  SyncScan();
  const FilePos top = st_->f.top_pos;
  st_->scan.Reset(OptionIsOn(bopt::kHex) ? RowStart(top) : top);
}

void Browser::ResetScanAtBottom() {
  SyncScan();
  const FilePos bottom = st_->f.bottom_pos;
  st_->scan.Reset(OptionIsOn(bopt::kHex) ? RowStart(bottom) : bottom);
}

void Browser::ResetScanAt(FilePos pos) {
  SyncScan();
  st_->scan.Reset(pos);
}

void Browser::SetBarRanges() {
  for (BarSide side : {BarSide::kLeft, BarSide::kRight}) {
    SetScrollBarRange(side, 0, st_->f.last_pos);
  }
  for (BarSide side : {BarSide::kTop, BarSide::kBottom}) {
    SetScrollBarRange(side, 0, kMaxColumn);
  }
}

// ---- State the shell reads.

std::uint8_t Browser::Busy() const { return st_->f.busy; }
void Browser::EndBusy() { st_->f.busy = 0; }
LineNumber Browser::TopLine() const { return st_->f.top_line; }
std::int16_t Browser::ColOffset() const { return st_->f.col_offset; }
FilePos Browser::TopPos() const { return st_->f.top_pos; }
FilePos Browser::BottomPos() const { return st_->f.bottom_pos; }
FilePos Browser::LastPos() const { return st_->f.last_pos; }
LineNumber Browser::LineCount() const { return st_->f.line_count; }
int Browser::PageCount() const { return st_->cache.Pages(); }

}  // namespace fvx
