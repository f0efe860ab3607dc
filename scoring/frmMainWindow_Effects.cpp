// Award announcements: the text over the window, the picture sequences, the movies, the marks
// display, the "上海!" display and the menu's panel that plays every award.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "frmMainWindow.h"
#include "host/Host.h"

namespace kalv {

namespace {

// Effect waits are cut into steps of this length, so a stop is seen within one step.
constexpr int kStepMs = 50;
// Side of each marks box in twips; DrawEffectMarks draws inside 200..3000 of it.
constexpr int kMarkBox = 3255;
// Converts the movie box's twips to the pixels that the media destination takes.
constexpr int kTwipsPerPixel = 15;
// Alias of the one open movie; RestoreBoard stops and closes the movie under the same alias.
const char* const kMovie = "MFILE";

// A wait of the effects in 50 ms steps, each letting events run and taking 50 x speed ms.
// False once PLAYER CHANGE (iBlinkPhase 0) has ended the effect.
bool EffectWait(frmMainWindow& w, int ms, double speed) {
    // Rounds ms / 50 to whole steps, and speed scales each step's wait. For example, 500 ms at
    // speed 2.0 is 10 steps of 100 ms. Below 25 ms there are no steps, and only the phase decides
    // the result.
    const int steps = static_cast<int>(std::nearbyint(ms / static_cast<double>(kStepMs)));
    for (int i = 0; i < steps; ++i) {
        w.host().doEvents();
        if (w.g.iBlinkPhase == 0) return false;
        w.host().wait(static_cast<int>(std::lround(kStepMs * speed)));
    }
    return w.g.iBlinkPhase != 0;
}


// Returns false when the sequence was stopped.
bool PlayPictures(frmMainWindow& w, int group, int soundSlot) {
    // The group number indexes the effect table directly.
    const AwardGroup& a = w.effects.group[static_cast<std::size_t>(group)];
    const int max = std::min(a.iMax, kGroupPictures);
    const double speed = w.settings.SPEED;
    // Every picture is loaded before the first wait, so later steps only switch visibility.
    for (int i = 1; i <= max; ++i)
        w.imgEffect[i - 1].picture = ImageFilePath(w.effects, picture::OfGroup(group, i));
    // Order: the sound wait, the sound, the pre-wait, then the first picture over the board. Any
    // wait that is stopped returns false at once.
    if (!EffectWait(w, a.iSndWait, speed)) return false;
    PlaySoundSlot(w, soundSlot);
    if (!EffectWait(w, a.iPreWait, speed)) return false;
    w.imgEffect[0].visible = true;
    w.picBackFrame.visible = false;
    if (!EffectWait(w, a.iWait[1], speed)) return false;
    // The next picture shows before the previous one hides, so there is no moment with neither.
    // Picture i is held for iWait[i]; with max = 3, the holds are iWait[1], iWait[2] and iWait[3].
    for (int i = 1; i < max; ++i) {
        w.imgEffect[i].visible = true;
        w.imgEffect[i - 1].visible = false;
        if (!EffectWait(w, a.iWait[static_cast<std::size_t>(i + 1)], speed)) return false;
    }
    return true;
}

// The number a media reply starts with.
long long ReplyNumber(const std::string& reply) { return std::strtoll(reply.c_str(), nullptr, 10); }

bool PlayMovie(frmMainWindow& w, const std::string& path) {
    MovieBox& box = w.picEffectMovie;
    // The movie covers exactly the board frame's rectangle.
    box.move(w.picBackFrame.left, w.picBackFrame.top, w.picBackFrame.width, w.picBackFrame.height);
    box.backColor = colors::Black;
    box.visible = true;
    SendMediaCommand(w.media, "open \"" + path + "\" alias " + kMovie + " type mpegvideo");
    // The length is read after open and before play; playback ends when the position reaches it.
    const long long length =
        ReplyNumber(QueryMediaCommand(w.media, std::string("status ") + kMovie + " length"));
    SendMediaCommand(w.media,
                     std::string("window ") + kMovie + " handle " + std::to_string(box.handle()));
    // The destination is in pixels. For example, a box 15360 twips wide gives 1024.
    SendMediaCommand(w.media, std::string("put ") + kMovie + " destination at 0 0 " +
                                  std::to_string(box.width / kTwipsPerPixel) + " " +
                                  std::to_string(box.height / kTwipsPerPixel));
    SendMediaCommand(w.media, std::string("play ") + kMovie);
    bool stopped = false;
    // Polls about once a millisecond. The loop ends when the position equals the length or when
    // the phase drops to 0. The count bounds the wait if the position never equals the length
    // exactly.
    for (int i = 0; i <= 30000; ++i) {
        w.host().doEvents();
        if (w.g.iBlinkPhase == 0) {
            stopped = true;
            break;
        }
        w.host().wait(1);
        if (ReplyNumber(QueryMediaCommand(w.media,
                                          std::string("status ") + kMovie + " position")) == length)
            break;
    }
    // The movie is stopped and closed however the loop ended, so the alias is free for the next
    // open.
    SendMediaCommand(w.media, std::string("stop ") + kMovie);
    SendMediaCommand(w.media, std::string("close ") + kMovie);
    return !stopped;
}

// The marks of the round's darts one after the other, in the player's colour in cricket.
void ShowMarks(frmMainWindow& w, int player, int soundSlot, const AwardRound& round) {
    const Color colour =
        round.bCricketColour ? kPlayerColor[static_cast<std::size_t>(player)] : colors::White;
    w.lblFooter.visible = false;
    // The footer's text moves onto the marks label, which lies over the boxes; the footer hides
    // meanwhile.
    w.lblMarkEffect.caption = w.lblFooter.caption.get();
    w.lblMarkEffect.visible = true;
    // All three boxes are drawn first, but a dart with no marks is never shown.
    for (int d = 1; d <= 3; ++d)
        DrawEffectMarks(w.picEffect[d], round.iDartMarkCount[static_cast<std::size_t>(d)], colour);
    PlaySoundSlot(w, soundSlot);
    // Entry 0 is unused. The waits after darts 1, 2 and 3 are 500, 500 and 200 ms.
    static constexpr int kDartWait[] = {0, 500, 500, 200};
    for (int d = 1; d <= 3; ++d) {
        if (round.iDartMarkCount[static_cast<std::size_t>(d)] < 1) continue;
        w.picEffect[d].visible = true;
        // A stop returns with the boxes still up; AnnounceAward's RestoreBoard takes them down.
        if (!EffectWait(w, kDartWait[d], 1.0)) return;
    }
    if (!EffectWait(w, 500, 1.0)) return;
    for (int d = 1; d <= 3; ++d) w.picEffect[d].visible = false;
    w.lblMarkEffect.visible = false;
    w.lblFooter.visible = true;
}

void PlayMedia(frmMainWindow& w, int player, int soundSlot, int effectGroup,
               const AwardRound& round) {
    if (effectGroup == effect::MARKS) {
        // The marks group plays only the burst sound for a bust slot; any other slot shows the
        // marks.
        if (IsBustSlot(soundSlot)) {
            PlaySoundSlot(w, sound::BURST);
        } else {
            ShowMarks(w, player, soundSlot, round);
        }
        return;
    }
    // The group is the tens of the effect number. For example, 30 gives group 3; a result outside
    // 1..kAwardGroups plays nothing.
    const int group = effectGroup / 10;
    if (group < 1 || group > kAwardGroups) return;
    const std::string movie = MovieFilePath(w.effects, group);
    // A movie file takes the place of the group's pictures; an empty path means pictures.
    const bool finished = movie.empty() ? PlayPictures(w, group, soundSlot) : PlayMovie(w, movie);
    // A finished effect stays up 500 ms more. A stopped one comes down at once.
    if (finished) EffectWait(w, 500, 1.0);
}

// Whatever the effect put up comes down, however it ended.
void RestoreBoard(frmMainWindow& w) {
    // The board comes back only on the game screen. On the menu, the player frame shows and the
    // board stays hidden.
    if (!w.fraPlayers.visible) {
        w.picBackFrame.visible = true;
        w.lblFooter.visible = true;
        w.lblMarkEffect.visible = false;
    }
    // PlayMovie leaves its box up, so the box is stopped, closed and hidden here.
    if (w.picEffectMovie.visible) {
        SendMediaCommand(w.media, std::string("stop ") + kMovie);
        SendMediaCommand(w.media, std::string("close ") + kMovie);
        w.picEffectMovie.visible = false;
    }
    for (int i = 0; i < kGroupPictures; ++i) {
        w.imgEffect[i].visible = false;
        w.imgEffect[i].picture = "";
    }
    for (int d = 1; d <= 3; ++d) w.picEffect[d].visible = false;
}

}  // namespace

void frmMainWindow::AnnounceAward(int player, int soundSlot, int effectGroup, bool allowMedia,
                                  const AwardRound& round) {
    // bEffectRunning stays true for the whole announcement. The event pump first lets a pending
    // PLAYER CHANGE set phase 0, in which case nothing is counted or shown.
    bEffectRunning = true;
    host().doEvents();
    if (g.iBlinkPhase != 0) {
        if (!IsBustSlot(soundSlot)) lblFooter.transparent = true;
        // The award is counted before anything shows, so a stopped effect still counts.
        g.awards.Count(player, AwardsCounted(soundSlot, round));
        Award footer = HATTRICK;
        // FooterAward may replace the footer text with that award's footer. The HATTRICK value is
        // only the starting value it overwrites.
        if (FooterAward(soundSlot, round, footer)) lblFooter.caption = InfoOf(footer).strFooter;
        lblEffect.caption = lblFooter.caption.get();
        lblEffect.visible = true;
        if (!chkAwards.value) {
            // Without the awards display, the text stays up to 6 × 100 ms, ending early at phase
            // 0.
            for (int i = 0; i < 6 && g.iBlinkPhase != 0; ++i) {
                host().doEvents();
                if (g.iBlinkPhase != 0) host().wait(100);
            }
        } else {
            // Media plays only when allowed. After game over it needs LASTROUND, and on the
            // robot's turn it needs ROBOAWARDS.
            const bool media = allowMedia && !(g.bGameOver && !settings.LASTROUND) &&
                               !(g.bRoboTurn && !settings.ROBOAWARDS);
            if (media) PlayMedia(*this, player, soundSlot, effectGroup, round);
            RestoreBoard(*this);
        }
    }
    // Cleanup runs on every path, including when the effect was skipped at phase 0.
    lblFooter.transparent = false;
    lblEffect.caption = "";
    lblEffect.visible = false;
    bEffectRunning = false;
}

void frmMainWindow::ShowShanghai() {
    if (!chkAwards.value || !IsShanghai(g.strDartCode)) return;
    // Blocks for 700 ms with the display up, then puts back the score caption it replaced.
    const std::string before = lblScore.caption;
    lblScore.caption = "上海!";
    host().wait(700);
    lblScore.caption = before;
}

void DrawEffectMarks(PictureBox& box, int marks, Color colour) {
    box.backColor = colors::Black;
    std::vector<DrawOp> ops;
    const auto stroke = [&](DrawOp::Kind kind, int x1, int y1, int x2, int y2) {
        DrawOp op;
        op.kind = kind;
        op.points = {{x1, y1}, {x2, y2}};
        op.color = colour;
        op.penWidth = 10;
        ops.push_back(op);
    };
    // One mark draws a slash, two a cross, and three a circle around the cross.
    if (marks >= 1) stroke(DrawOp::Kind::Line, 3000, 200, 200, 3000);
    if (marks >= 2) stroke(DrawOp::Kind::Line, 200, 200, 3000, 3000);
    // A circle of radius 1400 about (1600, 1600).
    if (marks >= 3) stroke(DrawOp::Kind::Ellipse, 200, 200, 3000, 3000);
    box.drawing = ops;
}

void frmMainWindow::lblMessage_DblClick() {
    // btnGameChg[1] is visible only on the menu, so the panel toggles only there.
    if (!btnGameChg[1].visible) return;
    fraEffect.visible = !fraEffect.visible;
    // The panel's buttons sit under the list.
    if (fraEffect.visible) HideRanking();
}

// Plays one award (or all of them) for player 1, so the pictures and movies can be checked. The
// counts it makes go with the next new game.
void frmMainWindow::btnEffect_Click(int index) {
    // Seven awards for buttons 0..6; button 7 plays all of them.
    static constexpr AwardCall kButton[] = {awardcall::Hat,   awardcall::Black,  awardcall::Bed,
                                            awardcall::Ton80, awardcall::LowTon, awardcall::HighTon,
                                            awardcall::Horse};
    constexpr int kAll = 7;
    // Refused off the menu, while an effect runs, or for an index outside 0..7.
    if (!btnGameChg[1].visible || bEffectRunning || index < 0 || index > kAll) return;
    tmrMainMenuRefresh.enabled = false;
    HideRanking();
    fraEffect.enabled = false;
    for (int i = 0; i <= kAll; ++i) btnEffect[i].enabled = false;
    // Phase 1 keeps EffectWait and AnnounceAward from treating the test as already stopped.
    g.iBlinkPhase = 1;
    root().picture = ImageFilePath(effects, picture::BACK);
    if (index < kAll) {
        AnnounceAward(1, kButton[index], true, {});
    } else {
        // The first six awards are followed by a 1500 ms pause each; the seventh has none.
        for (int i = 0; i < 6; ++i) {
            AnnounceAward(1, kButton[i], true, {});
            // START during the pause ends the rest as it ends an effect.
            bEffectRunning = true;
            EffectWait(*this, 3 * 500, 1.0);
            bEffectRunning = false;
        }
        AnnounceAward(1, kButton[6], true, {});
    }
    // A START that ended the test only ended it: no game starts from here.
    if (bStartAfterEffect) {
        bStartAfterEffect = false;
        btnStart.enabled = true;
    }
    // Clears the texts the awards left in the footer and the marks label.
    lblFooter.caption = "";
    lblMarkEffect.caption = "";
    tmrMainMenuRefresh.enabled = true;
    for (int i = 0; i <= kAll; ++i) btnEffect[i].enabled = true;
    fraEffect.enabled = true;
    // Focus returns to the pressed button.
    SetFocus(&btnEffect[index]);
}

void frmMainWindow::LayoutEffects() {
    static constexpr const char* kCaption[] = {"Hat", "黒",   "Bed", "180",
                                               "Low", "High", "馬",  "全"};
    fraEffect.move(3360, 9600, 8640, 720);
    fraEffect.backColor = colors::Black;
    fraEffect.visible = false;
    for (int i = 0; i <= 7; ++i) {
        btnEffect[i].parent = &fraEffect;
        // Eight buttons 1050 apart. The last spans 7470..8430, inside the 8640-wide frame.
        btnEffect[i].move(120 + i * 1050, 120, 960, 480);
        btnEffect[i].caption = kCaption[i];
        btnEffect[i].onClick = [this, i] { btnEffect_Click(i); };
    }
    lblMessage.onDblClick = [this] { lblMessage_DblClick(); };
    // The effects lie over the board and every family's panel.
    for (int i = 0; i < kGroupPictures; ++i) BringToFront(&imgEffect[i]);
    BringToFront(&picEffectMovie);
    for (int d = 1; d <= 3; ++d) BringToFront(&picEffect[d]);
    BringToFront(&lblMarkEffect);
    BringToFront(&lblEffect);

    for (int i = 0; i < kGroupPictures; ++i) {
        // Each picture covers the whole design area, hiding the board and the menu.
        imgEffect[i].move(0, 0, kWidth, kHeight);
        imgEffect[i].backColor = colors::Black;
        imgEffect[i].visible = false;
    }
    picEffectMovie.visible = false;
    for (int d = 1; d <= 3; ++d) {
        // Boxes at 2160, 6015 and 9870, 3255 square and 600 apart.
        picEffect[d].move(2160 + (d - 1) * (kMarkBox + 600), 2880, kMarkBox, kMarkBox);
        picEffect[d].backColor = colors::Black;
        picEffect[d].visible = false;
    }
    // Under the three boxes, clear of the players' scores and names.
    lblMarkEffect.move(0, 6240, kWidth, 1080);
    Style(lblMarkEffect, colors::White, colors::Black, 48);
    lblMarkEffect.transparent = true;
    lblMarkEffect.visible = false;
    // The award text spans the whole window and is transparent, so the picture or board under it
    // stays visible.
    lblEffect.move(0, 0, kWidth, kHeight);
    Style(lblEffect, 0x0000FFFF, colors::Black, 72);
    lblEffect.transparent = true;
    lblEffect.visible = false;
}

}  // namespace kalv
