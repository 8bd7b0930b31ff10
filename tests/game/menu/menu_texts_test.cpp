// The menu's text table and which text each of its 91 labels shows.
#include <gtest/gtest.h>

#include "game/menu/menu_credits.h"
#include "game/menu/menu_texts.h"

namespace {

TEST(menu_texts, labels_pair_with_texts_as_the_label_table_gives) {
  // The rows sample the runs, mostly at their ends: 19 and 36 both give text 18. Texts do not rise
  // steadily with labels, as 12 gives 17 and 13 goes back to 14. Labels run from 0 to 90; -1 and
  // 91, one step outside at either end, give entry 0, the empty text.
  const std::pair<int, int> rows[] = {
      {0, 13},  {2, 13},  {3, 14},  {5, 14},  {6, 15},  {8, 15},  {9, 16},  {10, 17}, {12, 17},
      {13, 14}, {15, 14}, {16, 15}, {18, 15}, {19, 18}, {36, 18}, {37, 19}, {39, 21}, {41, 23},
      {42, 24}, {45, 24}, {46, 25}, {47, 25}, {48, 26}, {49, 27}, {51, 29}, {56, 34}, {60, 38},
      {61, 39}, {62, 39}, {63, 40}, {68, 45}, {69, 44}, {70, 45}, {71, 46}, {75, 50}, {76, 26},
      {77, 51}, {85, 59}, {90, 64}, {91, 0},  {-1, 0}};
  for (auto [label, text] : rows) EXPECT_EQ(pelmo::menu_label_text(label), text) << label;
}

TEST(menu_texts, texts_in_both_languages_character_for_character) {
  struct text_case {
    int entry;
    const char* japanese;
    const char* english;
  };
  const text_case cases[] = {
      {3, "コレクト率  ", "Collect Ratio "},
      {4, "(ステージ1のタワーを崩すと解放されます)", "(Destroy the tower in Stage1 to unlock it)"},
      {17, "コレクション ", "Collection  "},
      {21, "広告視聴で\u3000\u3000\u3000\u3000\u3000GET!!", "Get free coins by watching ads!"},
      {23, "コインは午後6時に毎日配布されます。\n広告を見ると200枚コインをGETできます。",
       "Coins will be distributed daily at\n6:00 pm (UTC+9)\nIf you watch ads, you can get 200 coins"},
      {52,
       "通信エラーが発生しました。\n\nゲームをプレイするには\nインターネットに接続する\n必要があります。\n\n"
       "もう一度接続を確認して\n再起動してください。",
       "A communication error has occurred\n\nYou need to be connected to the Internet to play the "
       "game.\n\n Please check the connection again and restart the game."},
      {53, "コイン  500枚", "Coin   500"},
      {63, "\uFFE5 1,220", "\uFF04 7.99"},
      {64, "\u3000\u3000\u3000\u3000\u3000無料コイン", ""},
  };
  std::vector<std::string> ja, en;
  pelmo::fill_menu_texts(ja, true);
  pelmo::fill_menu_texts(en, false);
  // Ends the test before the cases index past the table, as they reach entry 64, the last of the
  // 65.
  ASSERT_EQ(ja.size(), 65u);
  for (const auto& c : cases) {
    EXPECT_EQ(ja[c.entry], c.japanese) << c.entry;
    EXPECT_EQ(en[c.entry], c.english) << c.entry;
  }
  EXPECT_EQ(ja[0], "");
  // Entries 0 and 64 stay out of the range because they may be blank: 64 has no English text.
  for (int entry = 1; entry <= 63; ++entry) {
    EXPECT_FALSE(ja[entry].empty()) << entry;
    EXPECT_FALSE(en[entry].empty()) << entry;
  }
}

TEST(menu_texts, the_credit_and_the_policy_keep_their_required_openings_and_name_the_contact) {
  // From position 0, rfind can match only at the very beginning, so this tests a prefix.
  EXPECT_EQ(pelmo::music_credit(true).rfind("音楽:", 0), 0u);
  EXPECT_EQ(pelmo::music_credit(false).rfind("BGM:", 0), 0u);
  const std::string contact(pelmo::contact_address());
  // An empty string is found in every text, so with an empty contact the search below would prove
  // nothing.
  ASSERT_FALSE(contact.empty());
  for (bool ja : {true, false}) {
    const std::string policy = pelmo::privacy_policy(ja);
    EXPECT_NE(policy.find(contact), std::string::npos) << ja;
    EXPECT_NE(policy.find("prefs.sqlite3"), std::string::npos) << ja;
  }
}

}  // namespace
