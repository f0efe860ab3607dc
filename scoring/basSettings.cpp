/*
 * Reads each settings key as text and turns it into a Settings field, with a fallback whenever the
 * value breaks that field's rule. Each helper applies one rule: Flag takes any nonzero number as
 * on, OneFlag takes only exactly 1, Positive replaces values of zero or below, Timing also caps
 * them, and Within keeps a value only inside an inclusive range. ReadStartupSettings fills most
 * fields, and ReadFirstActivationSettings later adds two more to the same struct. Names from the
 * settings go through RecordableName, so commas and double quotes become blanks.
 */
#include "basSettings.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "basIniFileAPI.h"

namespace kalv {

namespace {

std::string Value(const char* section, const char* key) { return ReadProfileValue(section, key); }

int Number(const char* section, const char* key) { return ProfileInt(Value(section, key)); }

// Any value ProfileNumber reads as nonzero turns the flag on, so 2 or -1 count as on here but not
// in OneFlag below.
bool Flag(const char* section, const char* key) { return ProfileNumber(Value(section, key)) != 0; }

bool OneFlag(const char* section, const char* key) {
    return ProfileNumber(Value(section, key)) == 1;
}

// A time or count that must be positive: 0, nonsense or a negative value gives the default
// (a negative time would leave the timer that ends it never firing).
int Positive(const char* section, const char* key, int fallback) {
    const int n = Number(section, key);
    return n > 0 ? n : fallback;
}

// A time the settings window limits: the file gets the same upper limit, since the program
// blocks for some of these times and nothing may keep it from answering for days. A shorter
// time than the window allows stays as the file has it.
int Timing(const char* section, const char* key, int fallback, int longest) {
    // Example with BUSYTIME (default 4000, cap 20000): 0 gives 4000, 50000 gives 20000, and 300
    // stays 300.
    return std::min(Positive(section, key, fallback), longest);
}

int Within(const char* section, const char* key, int lo, int hi, int fallback) {
    // Both ends are included, and a value outside them falls back to the default, not to the
    // nearer limit: ROBOINTVL 400 gives 2000, not 500.
    const int n = Number(section, key);
    return n >= lo && n <= hi ? n : fallback;
}

LockWish Lock(const char* section, const char* key) { return ParseLockWish(Value(section, key)); }

}  // namespace

Settings ReadStartupSettings() {
    Settings s;
    s.BUSYTIME = Timing("BUTTON", "BUSYTIME", 4000, 20000);
    s.SCANTIME = Timing("BUTTON", "SCANTIME", 1500, 10000);
    s.REMOVETIME = Timing("BUTTON", "REMOVETIME", 7500, 10000);
    s.HOLDADDCHG = Flag("BUTTON", "HOLDADDCHG");
    s.JUDGE_DNEVT = Flag("BUTTON", "JUDGE_DNEVT");
    s.SCRLK_LED = OneFlag("BUTTON", "SCRLK_LED");
    s.DIRECT_SIZE = Within("BUTTON", "DIRECT_SIZE", 0, 3, 0);
    s.OPTION_OPE = OneFlag("BUTTON", "OPTION_OPE");
    s.DBL_OPE = OneFlag("BUTTON", "DBL_OPE");
    s.DSPKEYCODE = OneFlag("BUTTON", "DSPKEYCODE");
    s.NUMLOCK_ST = Lock("BUTTON", "NUMLOCK_ST");
    s.NUMLOCK_ED = Lock("BUTTON", "NUMLOCK_ED");

    s.VIEWER = Value("SCORE", "VIEWER");
    s.REMOVE = OneFlag("SCORE", "REMOVE");
    s.DSPALLSCORE = Flag("SCORE", "DSPALLSCORE");
    s.STATS100 = Flag("SCORE", "STATS100");

    s.NOSPLASH = Flag("WINDOW", "NOSPLASH");
    s.DISPTYPE = OneFlag("WINDOW", "DISPTYPE");
    s.FULLSCREEN = OneFlag("WINDOW", "FULLSCREEN");

    s.INBULLSOUND = OneFlag("AWARDS", "INBULLSOUND");
    s.CRICUSOUND = OneFlag("AWARDS", "CRICUSOUND");
    s.ROBOAWARDS = OneFlag("AWARDS", "ROBOAWARDS");
    s.DISPBULLS = Flag("AWARDS", "DISPBULLS");
    s.ROBOINTVL = Within("AWARDS", "ROBOINTVL", 500, 5000, 2000);
    // SPEED is read as a double rather than through Number, so 0.5 keeps its fraction; any value
    // outside 0.1 to 1.5 gives 1.0.
    const double speed = ProfileNumber(Value("AWARDS", "SPEED"));
    s.SPEED = speed >= 0.1 && speed <= 1.5 ? speed : 1.0;
    s.DISABLE = OneFlag("AWARDS", "DISABLE");
    s.SOUNDOFF = OneFlag("AWARDS", "SOUNDOFF");

    s.STATSLIMIT = Within("CRICKET", "STATSLIMIT", 10, 20, 20);
    s.STATSTHROW = Flag("CRICKET", "STATSTHROW");
    s.CLOSELINE = OneFlag("CRICKET", "CLOSELINE");
    s.ROBOTYPE = OneFlag("CRICKET", "ROBOTYPE");
    s.ROBOSELECT = Within("CRICKET", "ROBOSELECT", 0, 5, 1);

    s.STATSBUST = Flag("01", "STATSBUST");

    s.MAXBULL = Positive("BULL_SHOOT", "MAXBULL", 100);
    s.MAXMARK = Positive("BULL_SHOOT", "MAXMARK", 200);
    s.MAXHIT = Positive("BULL_SHOOT", "MAXHIT", 100);

    s.MUSTSAME = OneFlag("ROUND_THE_CLOCK", "MUSTSAME");
    s.USEUSBIO = OneFlag("USBIO", "USEUSBIO");

    // Zero, or anything above kGameKinds or kMaxPlayers, falls back to 1.
    s.LASTGAME = Within("GAMETYPE", "LASTGAME", 1, kGameKinds, 1);
    s.PLAYERS = Within("GAMETYPE", "PLAYERS", 1, kMaxPlayers, 1);
    s.MAXROUND = OneFlag("GAMETYPE", "MAXROUND");
    s.INPUTNAME = OneFlag("GAMETYPE", "INPUTNAME");
    return s;
}

void ReadFirstActivationSettings(Settings& s) {
    // These two fields are filled later than start-up. WINDOW/DSPALLSCORE is a different key from
    // SCORE/DSPALLSCORE, and its number is taken with no range check.
    s.LASTROUND = Flag("AWARDS", "LASTROUND");
    s.DSPALLSCORE_COLOR = Number("WINDOW", "DSPALLSCORE");
}

namespace {

std::string NameOrDefault(std::string name, int slot) {
    // An empty name becomes "PLAYER" plus the slot, so slot 3 gives "PLAYER3"; only a name that
    // was read passes through RecordableName.
    return name.empty() ? "PLAYER" + std::to_string(slot) : RecordableName(std::move(name));
}

}  // namespace

std::string RecordableName(std::string name) {
    // Each comma or double quote is replaced one for one, so the length stays the same: "A,B"
    // gives "A B".
    std::replace_if(name.begin(), name.end(), [](char c) { return c == ',' || c == '"'; }, ' ');
    return name;
}

std::string ReadDefaultName(int slot) {
    return NameOrDefault(ReadProfileValue("WINDOW", "DEFNAME" + std::to_string(slot)), slot);
}

std::array<std::string, kMaxPlayers + 1> ReadDefaultNames() {
    // The key list below is written out for four slots, so the build stops if kMaxPlayers changes
    // without it.
    static_assert(kMaxPlayers == 4);
    constexpr std::string_view keys[kMaxPlayers] = {"DEFNAME1", "DEFNAME2", "DEFNAME3", "DEFNAME4"};
    std::vector<std::string> read = ReadProfileValues("WINDOW", keys);
    // Index 0 stays empty; names sit at their slot numbers.
    std::array<std::string, kMaxPlayers + 1> names;
    for (int slot = 1; slot <= kMaxPlayers; ++slot) {
        names[static_cast<std::size_t>(slot)] =
            NameOrDefault(std::move(read[static_cast<std::size_t>(slot - 1)]), slot);
    }
    return names;
}

}  // namespace kalv
