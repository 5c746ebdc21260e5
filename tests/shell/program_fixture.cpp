// The program-test fixture: see program_fixture.h.
#include "tests/shell/program_fixture.h"

#include <fstream>
#include <random>

#include "shell/program.h"
#include "toolkit/screen.h"

namespace fvx::shell::test {

void ProgramTest::TearDown() {
  // The DOS session goes first, the reverse of the order in which Start builds the two.
  dos_.reset();
  session_.reset();
}

void ProgramTest::Start(int rows, std::int64_t heap_bytes, int cols) {
  // A test may call Start again: the old pair is dropped before a new one is built, while dir_ and
  // the files in it stay.
  dos_.reset();
  session_.reset();
  ScriptedConsoleOptions options;
  options.rows = rows;
  options.cols = cols;
  session_.emplace(options);
  dos_ = std::make_unique<DosSession>("C=" + dir_.string(), heap_bytes);
}

void ProgramTest::WriteFile(const std::string& name, const std::string& bytes) {
  // Binary mode keeps "\r\n" as given on every platform; an existing file of that name is
  // replaced.
  std::ofstream out(dir_ / name, std::ios::binary);
  out << bytes;
}

void ProgramTest::WriteNumberedLines(const std::string& name, int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  WriteFile(name, text);
}

fvx::test::ScriptedSession& ProgramTest::DismissBanner() {
  // Start must have run, since S() dereferences session_. The 800 ms outlast the 700 ms in which
  // the banner drops keys.
  return S().Pause(Milliseconds(800)).Keys({keys::kEnter});
}

ProgramTest::RunEnd ProgramTest::RunFvx(const std::vector<std::string>& args,
                                        const StartOptions& options) {
  RunEnd end;
  // If the script runs out, RunProgram is unwound before the assignment, so halt_code stays -1.
  end.outcome = S().Run([&] { end.halt_code = RunProgram(args, options); });
  return end;
}

std::string ProgramTest::Row(ScreenRow row) {
  const std::u8string text = S().Console().RowText(row);
  // The UTF-8 bytes are copied unchanged, so a non-ASCII character takes several chars and an
  // index is then not a column.
  return std::string(text.begin(), text.end());
}

std::string ProgramTest::RowTrimmed(ScreenRow row) {
  std::string text = Row(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

Attr ProgramTest::AttrAt(ScreenRow row, ScreenCol col) {
  return S().Console().AttrAt(row, col);
}

std::string ProgramTest::TextRow(ScreenRow row) {
  std::string text;
  // With 80 columns this reads 1 to 79.
  for (ScreenCol col = 1; col < ScreenCols(); ++col) {
    text.push_back(static_cast<char>(S().Console().CellAt(row, col).ch));
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string ProgramTest::Dump() {
  std::string text;
  for (ScreenRow row = 1; row <= ScreenRows(); ++row) {
    text += std::to_string(row) + "|" + RowTrimmed(row) + "\n";
  }
  return text;
}

}  // namespace fvx::shell::test
