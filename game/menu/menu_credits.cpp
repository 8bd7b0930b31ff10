/*
 * Supplies the two menu texts that are written in code instead of in the fixed text table:
 * fill_menu_texts copies them into entries 16 and 29. Both pick the language by a flag, and the
 * policy ends with the contact address compiled into the program, so a build without that setting
 * stops at the #error.
 */
#include "game/menu/menu_credits.h"

#ifndef PELMO_CONTACT_ADDRESS
#error "PELMO_CONTACT_ADDRESS is set by game/CMakeLists.txt"
#endif

namespace pelmo {

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view contact_address() { return PELMO_CONTACT_ADDRESS; }

std::string music_credit(bool japanese) {
  // Every sound of the game is synthesised by its own asset tool at build
  // time; there is no licensed music to credit.
  return japanese ? "音楽:ペルモ オリジナル合成サウンド" : "BGM:Pelmo's own synthesised sounds";
}

std::string privacy_policy(bool japanese) {
  // Copied into a std::string because the long literal below can only be joined with + to a string
  // object.
  const std::string contact(contact_address());
  if (japanese)
    return "ペルモは遊んだ記録をこのコンピューターの中だけに保存します。"
           "コイン、集めた景品、解放したステージ、設定、アンケートの回答、"
           "ボーナスを最後に確認した日、お知らせの予定は、ゲームのデータフォルダ"
           "(~/.local/share/pelmo または $XDG_DATA_HOME/pelmo)の prefs.sqlite3 に"
           "保存されます。このフォルダを削除するとすべて消えます。\n\n"
           "メニューは、デイリーボーナスのために開発元のウェブサーバーへ日付と時刻を"
           "問い合わせ、新作アプリ情報の画像と文章をダウンロードします。これらの通信に"
           "個人情報、識別子、クッキーは含まれません。どのウェブサーバーとも同じく、"
           "サーバーにはIPアドレスとプログラム名が届きますが、記録するのは"
           "リクエストのパスと結果だけです。\n\n"
           "広告はゲームに内蔵された代わりの広告で、ゲームが描いた自社の広告を"
           "表示するだけです。通信は一切行わず、何も集めません。"
           "評価ダイアログの答えもどこにも送られません。\n\n"
           "これ以外に、このコンピューターから外へ出る情報はありません。"
           "アカウント、利用状況の分析、トラッキングはありません。\n\n"
           "お問い合わせ:" +
           contact;
  // The neighbouring literals merge into one before the single + runs, so each piece must carry
  // its own trailing space or \n\n. This text makes the same statements as the Japanese one;
  // change both together.
  return "Pelmo keeps what you do in it on this computer only: your coins, caught prizes, "
         "open stages, settings, survey answer, the day of the last bonus check and the "
         "reminder schedule are stored in prefs.sqlite3 in the game's data folder "
         "(~/.local/share/pelmo, or $XDG_DATA_HOME/pelmo). Deleting that folder erases "
         "them.\n\n"
         "The menu asks the maker's web server for the date and time (for the daily bonus) "
         "and downloads the picture and text of the new release panel. These requests carry "
         "no personal data, no identifier and no cookie. Like any web server, ours sees your "
         "IP address and the program's name; it records only the path and result of each "
         "request.\n\n"
         "The ads are the game's own stand-in: it shows house ads that the game draws itself, "
         "makes no network requests and collects nothing. Your answer in the rating dialog "
         "is not sent anywhere.\n\n"
         "Nothing else leaves your computer: there is no account, no analytics and no "
         "tracking.\n\n"
         "Questions: " +
         contact;
}

}  // namespace pelmo
