/*
 * Keeps one constant table that pairs entry numbers with Japanese and English wording. The table
 * is built on the first call, and each call returns a reference to that same array, so a caller
 * may keep it. The number is stored in the row and is not its index: the numbers jump from 22 to
 * 100, so entry 100 sits at index 22.
 */
#include "game/stage/stage_texts.h"

namespace pelmo {

// The array size has to match the rows: one row too many does not compile, while a missing one
// leaves a last row with entry 0 and empty texts.
const std::array<stage_text, 27>& stage_texts() {
  // The blank stretches of entries 20 and 100 are five ideographic spaces
  // (U+3000); the currency signs of 101 to 104 are the full-width yen and
  // dollar signs.
  static const std::array<stage_text, 27> texts = {{
      {1, "コイン:", "Coin:"},
      {2, "景品相場 ", "Price "},
      {3, "コイン", " coin"},
      {4, "未所有", "Unowned"},
      {5, "所有済み ", "Owned "},
      {6, "景品", "Prize"},
      {7, "次の景品へ", "Next"},
      {8, "確認", "Warning"},
      {9, "本当にメニューにもどりますか?", "Are you sure you want to go back to the menu ?"},
      {10, "(景品の配置はリセットされます)", "(The placement of the prizes will be reset)"},
      {11, "はい", "Yes"},
      {12, "いいえ", "No"},
      {13, "コイン追加", "Adding Coin"},
      {14, "コイン  500枚", "Coin   500"},
      {15, "コイン1200枚", "Coin  1200"},
      {16, "コイン3300枚", "Coin  3300"},
      {17, "コイン7500枚", "Coin  7500"},
      {18, "購入", "Buy"},
      {19, "視聴", "Watch"},
      {20, "広告視聴で\u3000\u3000\u3000\u3000\u3000GET!!", "Get free coins by watching ads!"},
      {21, "(視聴ボタンを押すと広告が表示されます)", "(Touch the Watch button will display an ad)"},
      {22, "コインは午後6時に毎日配布されます。\n広告を見ると200枚コインをGETできます。",
       "Coins will be distributed daily at 6:00 pm\nIf you watch ads, you can get 200 coins"},
      {100, "\u3000\u3000\u3000\u3000\u3000無料コイン", ""},
      {101, "\uFFE5 120", "\uFF04 0.99"},
      {102, "\uFFE5 250", "\uFF04 1.99"},
      {103, "\uFFE5 610", "\uFF04 3.99"},
      {104, "\uFFE5 1,220", "\uFF04 7.99"},
  }};
  return texts;
}

}  // namespace pelmo
