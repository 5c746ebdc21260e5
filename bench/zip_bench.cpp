// ZIP figures: the member list and a member view; see zip_bench.h.
//
// The 1 GiB archive is written directly as 300 stored members of 3.4 MiB
// and a central directory marker: the walk reads only the local headers,
// so what the members hold does not matter, only where their headers lie.
// The 100 MiB member is text of random words, deflated by zip, so that
// inflating it is real work as it is in a real archive. The view runs the
// shell's ViewMember on a scripted console with F10 waiting, so it ends as
// soon as its first page is drawn.
#include "bench/zip_bench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "bench/measure.h"
#include "dos/dos.h"
#include "shell/program.h"
#include "shell/shell.h"
#include "toolkit/scripted_console.h"
#include "toolkit/toolkit.h"
#include "zip/member_extract.h"
#include "zip/member_table.h"

namespace fvx {
namespace {

constexpr int kRuns = 5;
constexpr int kMembers = 300;
constexpr std::int64_t kArchiveBytes = std::int64_t{1} << 30;
constexpr std::int64_t kMemberBytes = std::int64_t{100} << 20;


void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void MakeBigArchive(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  const auto data_size = static_cast<std::uint32_t>(kArchiveBytes / kMembers - 64);
  const std::string data(data_size, 'd');
  for (int k = 1; k <= kMembers; ++k) {
    const std::string name = "MEMBER" + std::to_string(k) + ".DAT";
    std::string header;
    Put(header, 0x04034B50, 4);
    Put(header, 10, 2), Put(header, 0, 2), Put(header, 0, 2), Put(header, 0x164148A0, 4);
    Put(header, 0, 4), Put(header, data_size, 4), Put(header, data_size, 4);
    Put(header, static_cast<std::uint32_t>(name.size()), 2), Put(header, 0, 2);
    out << header << name << data;
  }
  out << std::string("PK\x01\x02", 4) << std::string(42, '\0');
}

void MakeTextMember(const std::filesystem::path& path) {
  std::mt19937 random(1991);
  const char* words[] = {"archive", "member", "local", "header", "deflate", "viewer",
                         "page", "cache", "line", "drive", "directory", "text"};
  std::ofstream out(path, std::ios::binary);
  std::string chunk;
  for (std::int64_t written = 0; written < kMemberBytes;) {
    chunk.clear();
    while (chunk.size() < (1u << 20)) {
      const int count = 4 + static_cast<int>(random() % 12);
      for (int i = 0; i < count; ++i) {
        chunk += words[random() % 12];
        chunk += ' ';
      }
      chunk += std::to_string(random() % 100000) + "\r\n";
    }
    const auto size = static_cast<std::size_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(chunk.size()), kMemberBytes - written));
    out.write(chunk.data(), static_cast<std::streamsize>(size));
    written += static_cast<std::int64_t>(size);
  }
}

bool Run(const std::string& line) {
  if (std::system(line.c_str()) == 0) return true;
  std::cerr << "fvx-bench: failed: " << line << "\n";
  return false;
}

void Row(const std::string& what, double seconds, double reference) {
  std::string label = what;
  label.resize(40, ' ');
  std::cout << "  " << label << Ms(seconds) << Ratio(seconds, reference) << "\n";
}

}  // namespace

void RunZipBench(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::cout << "\nMaking the ZIP archives ...\n" << std::flush;
  MakeBigArchive(dir / "BIG.ZIP");
  fs::create_directories(dir / "stage");
  MakeTextMember(dir / "stage" / "BOOK.TXT");
  if (!Run("cd '" + (dir / "stage").string() + "' && zip -q ../BOOK.ZIP BOOK.TXT")) return;
  fs::remove_all(dir / "stage");

  auto scripted = std::make_unique<ScriptedConsole>();
  ScriptedConsole& console = *scripted;
  ToolkitSession toolkit(std::move(scripted));
  DosSession dos("C=" + dir.string(), 0);

  zip::MemberTable table;
  if (!table.Allocate()) return;
  int count = 0;
  const double read_members = BestTime(kRuns, [&] { count = table.ReadMembers("C:\\BIG.ZIP"); });

  shell::Shell shell;
  if (!shell::SetupAll(shell)) return;
  shell::SelectionState& sel = shell.Selection();
  sel.StartDir = "C:\\";
  sel.CurrentDir = "C:\\";
  sel.ArchiveName = "C:\\BOOK.ZIP";
  sel.MemberName = "BOOK.TXT";
  const std::string copy = (dir / "COPY.TXT").string();
  const std::string unzip_p = "unzip -p '" + (dir / "BOOK.ZIP").string() + "' BOOK.TXT > '" + copy + "'";
  // unzip -p and the view in turns, so that both see the same load.
  double unzip = 1e30;
  double view = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    unzip = std::min(unzip, TimeOf([&] { Run(unzip_p); }));
    fs::remove(copy);
    console.PushKeys({0x4400});  // F10 ends the view once its page is drawn
    view = std::min(view, TimeOf([&] { zip::ViewMember(shell); }));
  }
  const bool left = fs::exists(dir / "!$!");

  std::cout << "\nZIP archives\n  operation                                       ms   vs ref\n";
  std::printf("  ReadMembers of BIG.ZIP (1 GiB, %d members)  %10.3f\n", count, read_members * 1000);
  std::cout << "  BOOK.ZIP: one deflated member of 100 MiB; reference unzip -p\n";
  Row("unzip -p > file", unzip, unzip);
  Row("ViewMember (extract, open, clean up)", view, unzip);
  if (left) std::cout << "  !! the temporary directory was left behind\n";
}

}  // namespace fvx
