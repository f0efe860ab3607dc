/*
 * Builds the help text once and shows it. StatsHelpLines assembles a fixed list of lines on its
 * first call and keeps it for the rest of the program's life. The frmStatsHelp constructor joins
 * those lines into one string for a text view beside a close button. Lines that recur across
 * sections are built once as local strings and reused.
 */
#include "frmStatsHelp.h"

namespace kalv {

const std::vector<std::string>& StatsHelpLines() {
    // The lambda runs only on the first call, since a function-local static is initialized once
    // (thread-safely in C++11 and later), so every later call returns the same vector without
    // rebuilding it.
    static const std::vector<std::string> kLines = [] {
        // Adjacent string literals are joined by the compiler into one string; rule divides the
        // main sections and separator the parts within a section.
        const std::string rule =
            "======================================================================================"
            "==";
        const std::string separator =
            "  "
            "-------------------------------------------------------------------------------------"
            "-";
        // total1 and total2 together form one two-line formula that is listed under two rating
        // methods, and refer ends both notes on the recent games, so each is written only once.
        const std::string total1 =
            "    TOTAL RATING:   (01 RATING) * (最近30試合中01の回数) / 30 +";
        const std::string total2 =
            "                    (CRICKET RATING) * (最近30試合中CRICETの回数) / 30";
        const std::string refer = "        を指します。";
        return std::vector<std::string>{
            rule,
            "RATING:",
            "  01(301/501/701/901/1101/1501)およびCRICKET(NORMAL/CUT THROAT)の",
            "  ゲーム成績(80%スタッツ)から算出します。(100%スタッツ選択時は100%スタッツから)",
            separator,
            "  TOTAL:",
            "    １人プレイやロボ戦も含めて全てのゲーム結果が集計対象となります。",
            "  VS 2P:",
            "    ２人プレイ（ロボ戦は除外）のゲーム結果が集計対象となります。",
            "  VS 2P-4P:",
            "    ２人～４人プレイ（ロボ戦は除外）のゲーム結果が集計対象となります。",
            "  VS ROBO:",
            "    ２人プレイ（ロボ戦のみ）のゲーム結果が集計対象となります。",
            separator,
            "  TOTAL/VS 2P/VS 2P-4P/VS ROBO:",
            "    01およびCRICKETの最近30試合が集計対象となります。そのうち01を",
            "    20試合やっていれば01の結果が重視されます(LIVE方式の計算)。",
            "  FLIGHT:",
            "    "
            "上記RATING値の小数を切り捨てた値によって該当フライトが決定します(LIVE方式の計算)。",
            "      -- :  １未満",
            "      C  :  １～３",
            "      CC :  ４～５",
            "      B  :  ６～７",
            "      BB :  ８～９",
            "      A  :  10～12",
            "      AA :  13～18",
            "      AA+:  19～ (※LIVEではこの表記はありません。独自の表現です。)",
            "  01:",
            "    最近30試合のうちの01の成績が集計対象となります(LIVE方式及びVELMAR方式の計算)。",
            "  CRICKET:",
            "    "
            "最近30試合のうちのCRICKETの成績が集計対象となります(LIVE方式及びVELMAR方式の計算)。",
            separator,
            "  ※VELMAR式のレーティング計算(と言われている俗説)",
            "    01 RATING:      AVE(80% score per round) / 5 - 7",
            "    CRICKET RATING: MRK(80% mark per round)  * 5 - 5.5",
            separator,
            "  ※LIVE式のレーティング計算(と言われている俗説)",
            "    01 RATING:      (AVE(80% score per round) - 40) * 0.2 + 2",
            "    CRICKET RATING: (MRK(80% mark per round) - 1.3) * 5 + 2",
            total1,
            total2,
            separator,
            "  ※ELITE, D-1, PHOENIX式のレーティング計算(一覧表から計算式化)",
            "    01 RATING:      (AVE(100% score per dart) - 10 ) * 0.5 + 1",
            "    CRICKET RATING: (MRK(100% mark per round) - 1 ) * 4 + 1",
            total1,
            total2,
            separator,
            "    注：ここで言う「最近30試合」とは01もしくはCRICKETをやった最近の30試合",
            refer,
            "  　※ELITE, D-1, "
            "PHOENIXの場合もLIVE方式及びVELMAR方式でのフライト判定になっています。",
            rule,
            "01/CRICKET/COUNTUP/CRICKET COUNTUP/EAGLE'S EYE/HALF-IT:",
            "  各ゲームの平均値・最小値・最大値・中央値・最頻値を示します。",
            "  「直近」がマークされている場合は最近の30ゲームを対象とし、",
            "  「本日」がマークされている場合は当日の全ゲームを対象とします。",
            "  上記どちらもマークされていない場合は指定期間の全ゲームを対象とします。",
            separator,
            "    注：ここで言う「最近30試合」とは各ゲームやった最近の30試合",
            refer,
            "    中央値：スコア順に並べた際に真ん中の順位に位置するスコアを指します。",
            "    最頻値：スコアの出現頻度が一番高いスコアを指します(最下位数値は丸め込みます)。",
            rule,
            "集計対象について",
            "・スコアが０点（０マーク）で終わったゲームは集計対象としません。",
            "・ラウンド数を拡張して開始したゲームは含みません。",
            "・特定のセグメントを無判定としたゲームも含みます。",
            "・01:ファットブル・ストレートイン・ストレートアウトに限定します。",
            "・CRICKET:特にスタッツに影響するルール拡張がありませんので限定されません。",
            "・COUNTUP:ファットブルのみ、マルチプルやローカウントは除外します。",
            "・CRICKET COUNTUP:ブルセパのみ。",
            "・EAGLE'S EYE:ブルセパのみ。",
            "・HALF-IT:マスター及びグランドマスターは除外します。",
            rule,
        };
    }();
    // The returned reference stays valid until the program ends, because kLines is static.
    return kLines;
}

frmStatsHelp::frmStatsHelp(Host& host) : Form(host, "frmStatsHelp", kWidth, kHeight) {
    root().caption = "STATS / RATING HELP";
    root().backColor = colors::ButtonFace;
    // Positions and sizes share the units of kWidth and kHeight: the view spans 120 to 11880
    // across and 120 to 7680 down, and the button sits below it from 7800 to 8220, right-aligned
    // with the view at 11880, all inside the 12000 by 8400 form.
    txtHelp.move(120, 120, 11760, 7560);
    // A fixed-pitch font keeps the aligned columns of the flight table and the formulas lined up.
    txtHelp.fontName = "MS Gothic";
    std::string text;
    // Every line, the last one too, gets its own line break, so the text ends with one.
    for (const std::string& line : StatsHelpLines()) text += line + "\n";
    txtHelp.caption = text;
    btnClose.move(10500, 7800, 1380, 420);
    btnClose.caption = "CLOSE";
    // The lambda captures this; btnClose is a member, so it cannot outlive the form it closes.
    btnClose.onClick = [this] { Close(); };
}

}  // namespace kalv
