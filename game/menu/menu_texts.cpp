/*
 * Fills the menu's text table in one language and maps each menu label to the entry it shows.
 * Fixed wording comes from a compile-time table, and the credit and the policy come from
 * menu_credits. The menu controller calls fill_menu_texts first and then looks up
 * honyaku[menu_label_text(k)] for each label. It also reads some entries by number, such as 4 to
 * 11 as the unlock hints of stages 2 to 9, so renumbering an entry means changing those uses too.
 */
#include "game/menu/menu_texts.h"

#include "game/menu/menu_credits.h"

namespace pelmo {

namespace {

// `entry` is the index written in honyaku, so the rows may stand in any order; if two rows shared
// an entry, the later one would win.
struct fixed_text {
  int entry;
  std::string_view japanese;
  std::string_view english;
};

// Every entry but the music credit (16) and the privacy policy (29), which
// menu_credits writes. The blank stretches of 21 and 64 are five
// ideographic spaces (U+3000); the currency signs of 60 to 63 are the
// full-width yen and dollar signs; text 64 has no English.
constexpr fixed_text fixed_texts[] = {
    {1, "ステージ", "Stage"},
    {2, "消費コイン 100", "Consume Coin 100"},
    {3, "コレクト率  ", "Collect Ratio "},
    {4, "(ステージ1のタワーを崩すと解放されます)", "(Destroy the tower in Stage1 to unlock it)"},
    {5, "(ステージ2のタワーを崩すと解放されます)", "(Destroy the tower in Stage2 to unlock it)"},
    {6, "(ステージ3の重りを落とすと解放されます)", "(Drop the weight in Stage3 to unlock it)"},
    {7, "(ステージ4の重りを落とすと解放されます)", "(Drop the weight in Stage4 to unlock it)"},
    {8, "(ステージ5の重りを落とすと解放されます)", "(Drop the weight in Stage5 to unlock it)"},
    {9, "(ステージ6のタワーを崩すと解放されます)", "(Destroy the tower in Stage6 to unlock it)"},
    {10, "(ステージ7のタワーを崩すと解放されます)", "(Destroy the tower in Stage7 to unlock it)"},
    {11, "(ステージ8のタワーを崩すと解放されます)", "(Destroy the tower in Stage8 to unlock it)"},
    {12, "コイン:", "Coin:"},
    {13, "この台で遊ぶ", "Playing this"},
    {14, "次へ>", ">"},
    {15, "<前へ", "<"},
    {17, "コレクション ", "Collection  "},
    {18, "ひとつ売る", "Sell One"},
    {19, "コイン追加", "Adding Coin"},
    {20, "ストアの購入を復元する", "Restore Store Purchases"},
    {21, "広告視聴で\u3000\u3000\u3000\u3000\u3000GET!!", "Get free coins by watching ads!"},
    {22, "(視聴ボタンを押すと広告が表示されます)", "(Touch the Watch button will display an ad)"},
    {23, "コインは午後6時に毎日配布されます。\n広告を見ると200枚コインをGETできます。", "Coins will be distributed daily at\n6:00 pm (UTC+9)\nIf you watch ads, you can get 200 coins"},
    {24, "購入", "Buy"},
    {25, "復元", "Restore"},
    {26, "視聴", "Watch"},
    {27, "プライバシーポリシー", "Privacy Policy"},
    {28, "戻る", "Back"},
    {30, "アンケートのおねがい", "Survey Request"},
    {31, "遊んでみた感想はいかがですか?", "How do you feel about playing with it?"},
    {32, "おもしろい", "Fun"},
    {33, "つまらない", "No fun"},
    {34, "まだわからない", "I don't know"},
    {35, "設定", "Settings"},
    {36, "ゲーム速度", "Game Speed"},
    {37, "景品出現速度", "Speed of Appearance"},
    {38, "ゲーム画質", "Game Quality"},
    {39, "(低いほど動作が軽くなります)", "(The lower it is, the lighter)"},
    {40, "画質設定はアプリ再起動時に適用されます", "The quality setting will be applied when the application is restarted."},
    {41, "設定をリセット", "Reset settings"},
    {42, "おそい", "slow"},
    {43, "はやい", "fast"},
    {44, "低", "low"},
    {45, "高", "high"},
    {46, "デイリーボーナス", "Daily Bonus"},
    {47, "ボーナスコインが\n500枚追加されました!", "500 coins\nhave been distributed!!"},
    {48, "広告視聴で2倍のボーナスGET!", "Get double bonus for watching ads!"},
    {49, "視聴ボタンを押すと広告が表示されます", "Touch the Watch button will display an ad"},
    {50, "(視聴ボタンが押せるまで時間がかかる場合があります)", "(It may take some time before you can press the watch button)"},
    {51, "通信エラー", "Communication Error"},
    {52, "通信エラーが発生しました。\n\nゲームをプレイするには\nインターネットに接続する\n必要があります。\n\nもう一度接続を確認して\n再起動してください。", "A communication error has occurred\n\nYou need to be connected to the Internet to play the game.\n\n Please check the connection again and restart the game."},
    {53, "コイン  500枚", "Coin   500"},
    {54, "コイン1200枚", "Coin  1200"},
    {55, "コイン3300枚", "Coin  3300"},
    {56, "コイン7500枚", "Coin  7500"},
    {57, "新作アプリ情報", "New Release Information"},
    {58, "(画像をタップするとストア画面に進みます)", "Tap the image to go to the store"},
    {59, "次からは表示しない", "Don't show it next time"},
    {60, "\uFFE5 120", "\uFF04 0.99"},
    {61, "\uFFE5 250", "\uFF04 1.99"},
    {62, "\uFFE5 610", "\uFF04 3.99"},
    {63, "\uFFE5 1,220", "\uFF04 7.99"},
    {64, "\u3000\u3000\u3000\u3000\u3000無料コイン", ""},
};

}  // namespace

void fill_menu_texts(std::vector<std::string>& honyaku, bool japanese) {
  // The table must reach index 64 before the writes below, which are not bounds-checked. A table
  // of 10 grows to 65, and the controller's 100 entries keep their size.
  if (honyaku.size() <= last_menu_text) honyaku.resize(last_menu_text + 1);
  // Each view is copied into a std::string of its own, so the table can be refilled in the other
  // language by calling this again. An empty view, as in the English of 64, clears the entry.
  for (const fixed_text& t : fixed_texts) honyaku[t.entry] = std::string(japanese ? t.japanese : t.english);
  // Entries 16 and 29 have no row in fixed_texts, so without these two writes they would keep
  // whatever they held before.
  honyaku[music_credit_entry] = music_credit(japanese);
  honyaku[privacy_policy_entry] = privacy_policy(japanese);
}

int menu_label_text(int label) {
  // Rows of (first label, last label, first text): a row pairs its labels
  // with one text, or with as many texts in order when `step` is 1.
  struct row {
    // `first` and `last` are both inclusive. With step 0 every label of the row shows `text`; with
    // step 1 the text number rises along with the label.
    int first, last, text, step;
  };
  // The rows cover 0 to 90 without gaps or overlaps, so their order does not affect the result.
  // When adding a label, keep it that way and raise menu_label_count, which bounds the
  // controller's loop.
  static constexpr row rows[] = {
    {0, 2, 13, 0},   {3, 5, 14, 0},   {6, 8, 15, 0},   {9, 9, 16, 0},   {10, 12, 17, 0},
    {13, 15, 14, 0}, {16, 18, 15, 0}, {19, 36, 18, 0}, {37, 41, 19, 1}, {42, 45, 24, 0},
    {46, 47, 25, 0}, {48, 48, 26, 0}, {49, 60, 27, 1}, {61, 62, 39, 0}, {63, 68, 40, 1},
    {69, 69, 44, 0}, {70, 70, 45, 0}, {71, 75, 46, 1}, {76, 76, 26, 0}, {77, 90, 51, 1},
  };
  // Label 40 falls in {37, 41, 19, 1} and gives 19 + 1 * (40 - 37) = 22; label 20 falls in {19,
  // 36, 18, 0} and gives 18. The last label, 90, gives 51 + 13 = 64, the last text.
  for (const row& r : rows)
    if (label >= r.first && label <= r.last) return r.text + r.step * (label - r.first);
  // Reached for numbers such as -1 or 91. Entry 0 is one that fill_menu_texts never writes.
  return 0;
}

}  // namespace pelmo
