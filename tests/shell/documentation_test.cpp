// The four places that tell a user the keys and the settings (F1's help
// window, --help, the README and the manual page) checked against each
// other, so that none goes stale: every key named in one of the help
// window, the README and the manual page is named in the other two, every
// setting of the settings table and every option of --help is named in all
// the places that list them.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/help_text.h"
#include "shell/settings.h"

namespace fvx::shell {
namespace {

std::string ReadText(const char* path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The manual page's text with its escapes for a minus and a font undone.
std::string ManualText() {
  std::string text = ReadText(FVX_MAN_PAGE);
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\-") == 0) {
      plain += '-';
      ++i;
    } else if (text.compare(i, 2, "\\f") == 0 && i + 2 < text.size()) {
      i += 2;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

std::string HelpWindowText() {
  std::string text;
  for (const HelpTopic& topic : HelpTopics()) {
    for (const std::string& line : topic.lines) text += line + "\n";
  }
  return text;
}

// Words: runs of letters, digits and "-", each with whether a single blank
// follows it.
struct Word {
  std::string text;
  bool blank_after;
};

std::vector<Word> Words(const std::string& text) {
  std::vector<Word> words;
  std::string word;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '\n';
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') {
      word += c;
      continue;
    }
    if (!word.empty()) words.push_back({word, c == ' '});
    word.clear();
  }
  return words;
}

bool IsFunctionKey(const std::string& w) {
  return w.size() >= 2 && w.size() <= 3 && w[0] == 'F' && std::isdigit(static_cast<unsigned char>(w[1])) &&
         (w.size() == 2 || std::isdigit(static_cast<unsigned char>(w[2])));
}

// A key with a modifier: Ctrl-A, Alt-X, Ctrl-F9, Shift-F1, Ctrl-PgDn ...
bool IsModifiedKey(const std::string& w) {
  for (const std::string prefix : {"Ctrl-", "Alt-", "Shift-"}) {
    if (!w.starts_with(prefix)) continue;
    const std::string key = w.substr(prefix.size());
    if (key.size() == 1 && std::isupper(static_cast<unsigned char>(key[0]))) return true;
    if (IsFunctionKey(key)) return true;
    for (const char* named : {"PgUp", "PgDn", "Left", "Right", "Enter", "Home", "End"}) {
      if (key == named) return true;
    }
  }
  return false;
}

// The keys a text names; a prefix key with its second key after one blank
// ("Ctrl-Q F") counts as one.
std::set<std::string> KeysNamed(const std::string& text) {
  const std::vector<Word> words = Words(text);
  std::set<std::string> keys;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i].text;
    const bool prefix = w == "Ctrl-Q" || w == "Ctrl-K" || w == "Ctrl-B" || w == "Ctrl-J";
    if (prefix && words[i].blank_after && i + 1 < words.size() && words[i + 1].text.size() == 1) {
      keys.insert(w + " " + words[i + 1].text);
      ++i;
    } else if (IsFunctionKey(w) || IsModifiedKey(w)) {
      keys.insert(w);
    }
  }
  return keys;
}

std::set<std::string> Missing(const std::set<std::string>& wanted, const std::set<std::string>& have) {
  std::set<std::string> missing;
  for (const std::string& key : wanted) {
    if (!have.contains(key)) missing.insert(key);
  }
  return missing;
}

std::string Listed(const std::set<std::string>& keys) {
  std::string out;
  for (const std::string& key : keys) out += (out.empty() ? "" : ", ") + key;
  return out;
}

TEST(Documentation, EveryKeyIsNamedInTheHelpWindowTheReadmeAndTheManualPage) {
  const struct {
    const char* name;
    std::set<std::string> keys;
  } places[] = {
      {"the help window (shell/help_text.cpp)", KeysNamed(HelpWindowText())},
      {"README.md", KeysNamed(ReadText(FVX_README))},
      {"the manual page (doc/fvx.1)", KeysNamed(ManualText())},
  };
  for (const auto& from : places) {
    EXPECT_FALSE(from.keys.empty()) << from.name;
    for (const auto& to : places) {
      if (&from == &to) continue;
      EXPECT_EQ(Listed(Missing(from.keys, to.keys)), "")
          << "keys named in " << from.name << " but not in " << to.name;
    }
  }
}

TEST(Documentation, EverySettingAndOptionIsNamedWhereTheyAreListed) {
  const struct {
    const char* name;
    std::string text;
  } places[] = {
      {"the help window (shell/help_text.cpp)", HelpWindowText()},
      {"--help (shell/command_line.cpp)", UsageText()},
      {"README.md", ReadText(FVX_README)},
      {"the manual page (doc/fvx.1)", ManualText()},
  };
  std::set<std::string> options;
  for (const Word& w : Words(UsageText())) {
    if (w.text.starts_with("--") && w.text.size() > 2) options.insert(w.text);
  }
  EXPECT_TRUE(options.contains("--help"));
  for (const auto& place : places) {
    std::set<std::string> words;
    for (const Word& w : Words(place.text)) words.insert(w.text);
    for (std::string_view setting : SettingNames()) {
      EXPECT_TRUE(words.contains(std::string(setting))) << setting << " is not named in " << place.name;
    }
    for (const char* host : {"COMSPEC", "TMPDIR", "NO_COLOR"}) {
      EXPECT_TRUE(words.contains(host)) << host << " is not named in " << place.name;
    }
    if (place.text == HelpWindowText()) continue;  // the help window lists keys, not options
    EXPECT_EQ(Listed(Missing(options, words)), "") << "options of --help not named in " << place.name;
  }
}

}  // namespace
}  // namespace fvx::shell
