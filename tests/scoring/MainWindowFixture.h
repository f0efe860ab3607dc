// A main window on the test host, with the board's lamp driver listening on the bus.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "ProgramScope.h"
#include "TempFolder.h"
#include "TestHost.h"
#include "basProgramFolder.h"
#include "basVersionInfo.h"
#include "frmMainWindow.h"

namespace kalv::test {

enum Option { FatBull = 0, DoubleIn, MasterIn, DoubleOut, MasterOut, NoBulls };

class MainWindowTest : public ::testing::Test {
protected:
    TestHost host;
    TempFolder folder;
    ProgramScope scope{folder.path()};
    std::unique_ptr<frmMainWindow> window;

    frmMainWindow& Make(Settings settings = {}) {
        host.registerWindow(PortCaption);
        window = std::make_unique<frmMainWindow>(host, std::move(settings));
        return *window;
    }

    // The window as the program shows it: the shipped key map loaded and the key scanner on.
    frmMainWindow& Activate(Settings settings = {}) {
        std::filesystem::copy_file(std::filesystem::path(KALVENDO_DATA_DIR) / "KEYCODE.ini",
                                   folder.path() / "KEYCODE.ini");
        frmMainWindow& w = window ? *window : Make(std::move(settings));
        w.Form_Activate();
        return w;
    }

    // Chooses the game in the window's controls and presses START.
    frmMainWindow& Start(GameKind kind, int players, std::initializer_list<Option> options = {},
                         Settings settings = {}) {
        frmMainWindow& w = window ? *window : Make(std::move(settings));
        w.g.iGameKind = kind;
        w.SelectGame(3);
        for (int i = 1; i <= 4; ++i) w.optPlayers[i].value = i == players;
        for (Option o : options) w.chkOption[o].value = true;
        w.PressStart();
        return w;
    }

    // Two players of 501: player 1 checks out with the ninth dart, player 2 throws six single 1s.
    frmMainWindow& PlayNineDarter() {
        frmMainWindow& w = Start(game::G501, 2);
        for (int r = 1; r <= 2; ++r) {
            Throw({"T20", "T20", "T20"});
            Change();
            Throw({"S01", "S01", "S01"});
            Change();
        }
        Throw({"T20", "T19", "D12"});
        return w;
    }

    // Darts through the game flow, each after the previous hit's hold has ended.
    void Throw(std::initializer_list<const char*> codes) {
        for (const char* code : codes) {
            window->DeliverHit(code);
            host.advance(500);
        }
    }

    // PLAYER CHANGE once the busy time of the last press has passed.
    void Change() {
        host.advance(window->settings.BUSYTIME);
        window->PressStart();
    }

    std::vector<int> Lamps() const { return host.keysPosted(PortCaption); }
};

}  // namespace kalv::test
