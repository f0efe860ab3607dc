/*
 * Runs media command strings against movies opened through the host. Run splits a command into
 * words, then either opens a movie under a lower-cased alias or looks up an existing alias and
 * acts on the verb, writing any reply into a string. Send drops the reply and Query drops the
 * error code, and the free functions forward to these two. Position records when a playing movie
 * last moved, so that "status A position" can report a stalled movie as ended.
 */
#include "basWindowAPI.h"

#include <charconv>
#include <vector>

#include "basIniFileAPI.h"
#include "forms/Controls.h"

namespace kalv {

namespace {

// Words separated by blanks; a double-quoted word keeps its blanks.
std::vector<std::string> Words(const std::string& command) {
    // Runs of blanks are skipped. For example, open "a b.mpg" alias M gives four words: open, a
    // b.mpg, alias and M.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < command.size()) {
        if (command[i] == ' ') {
            ++i;
            continue;
        }
        if (command[i] == '"') {
            const std::size_t end = command.find('"', i + 1);
            // An unclosed quote takes the rest of the command as one word, and "" gives an empty
            // word.
            words.push_back(command.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
            i = end == std::string::npos ? command.size() : end + 1;
            continue;
        }
        const std::size_t end = command.find(' ', i);
        words.push_back(command.substr(i, end == std::string::npos ? std::string::npos : end - i));
        i = end == std::string::npos ? command.size() : end;
    }
    return words;
}

// Players take a moment to start and may stutter, but not for this long.
constexpr std::int64_t kStalledMs = 3000;

// The whole word must be a number: "12px" is rejected, and a leading minus sign is accepted.
bool ToNumber(const std::string& word, long long& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
}

}  // namespace

// The player's position; for a playing movie stuck at one place for kStalledMs, its length.
std::int64_t MediaControl::Position(Movie& movie) {
    // Stopping, or any change of position, resets the stall clock. For example, if a playing movie
    // reads 4000 ms from time 10000 to time 13000, then 13000 − 10000 ≥ 3000 and its length is
    // returned instead.
    const std::int64_t position = movie.player->positionMs();
    const std::int64_t now = host_.nowMs();
    if (!movie.playing || position != movie.position) {
        movie.position = position;
        movie.movedAtMs = now;
        return position;
    }
    return now - movie.movedAtMs >= kStalledMs ? movie.player->lengthMs() : position;
}

int MediaControl::Run(const std::string& command, std::string& reply) {
    const std::vector<std::string> w = Words(command);
    // A lone verb, even "open", counts as an unknown command.
    if (w.size() < 2) return mci::UnknownCommand;
    // Verbs, keywords and aliases are compared in lower case, while the file name keeps its
    // spelling.
    const std::string verb = LowerAscii(w[0]);
    if (verb == "open") {
        // open <file> alias <name> [type <type>]
        if (w.size() < 4 || LowerAscii(w[2]) != "alias") return mci::BadArguments;
        std::unique_ptr<MoviePlayer> movie = host_.openMovie(w[1]);
        if (!movie) return mci::CannotOpen;
        // Opening under an alias that is already in use replaces that entry and destroys its
        // player.
        movies_[LowerAscii(w[3])] = Movie{.player = std::move(movie)};
        return mci::Ok;
    }
    // Every verb except open needs an open alias, so an unknown verb used with an unknown alias
    // returns UnknownAlias.
    const auto it = movies_.find(LowerAscii(w[1]));
    if (it == movies_.end()) return mci::UnknownAlias;
    MoviePlayer& movie = *it->second.player;
    if (verb == "play") {
        movie.play();
        it->second.playing = true;
        // Playing starts the stall clock from the current position.
        it->second.position = movie.positionMs();
        it->second.movedAtMs = host_.nowMs();
    } else if (verb == "stop") {
        movie.stop();
        it->second.playing = false;
    } else if (verb == "close") {
        movies_.erase(it);
    } else if (verb == "status" && w.size() == 3 && LowerAscii(w[2]) == "length") {
        reply = std::to_string(movie.lengthMs());
    } else if (verb == "status" && w.size() == 3 && LowerAscii(w[2]) == "position") {
        reply = std::to_string(Position(it->second));
    } else if (verb == "window" && w.size() == 4 && LowerAscii(w[2]) == "handle") {
        long long handle = 0;
        // The handle is parsed as a signed number and then cast. A handle that names no box is
        // treated as a bad argument.
        MovieBox* box = ToNumber(w[3], handle) ? MovieBox::FromHandle(static_cast<std::uint64_t>(handle)) : nullptr;
        if (box == nullptr) return mci::BadArguments;
        movie.showIn(*box);
    } else if (verb == "put" && w.size() == 8 && LowerAscii(w[2]) == "destination" && LowerAscii(w[3]) == "at") {
        long long v[4];
        for (int i = 0; i < 4; ++i) {
            if (!ToNumber(w[static_cast<std::size_t>(4 + i)], v[i])) return mci::BadArguments;
        }
        movie.place(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
    } else {
        return mci::UnknownCommand;
    }
    return mci::Ok;
}

int MediaControl::Send(const std::string& command) {
    std::string reply;
    return Run(command, reply);
}

std::string MediaControl::Query(const std::string& command) {
    std::string reply;
    // An error and a command with no reply both give "".
    return Run(command, reply) == mci::Ok ? reply : std::string();
}

int SendMediaCommand(MediaControl& media, const std::string& command) { return media.Send(command); }

std::string QueryMediaCommand(MediaControl& media, const std::string& command) { return media.Query(command); }

std::string MediaErrorText(int error) {
    switch (error) {
        case mci::Ok: return "";
        case mci::UnknownCommand: return "The media command is not known.";
        case mci::UnknownAlias: return "No movie is open under that name.";
        case mci::CannotOpen: return "The movie file cannot be opened.";
        case mci::BadArguments: return "The media command has wrong arguments.";
        default: return "Unknown media error.";
    }
}

// The alias must be a single word without blanks, because Run splits at blanks and needs exactly
// eight words.
int PlaceMedia(MediaControl& media, const std::string& alias, int x, int y, int w, int h) {
    return media.Send("put " + alias + " destination at " + std::to_string(x) + " " + std::to_string(y) + " " +
                      std::to_string(w) + " " + std::to_string(h));
}

// With no NUL, find gives npos and the whole text is returned.
std::string CutAtNull(const std::string& text) { return text.substr(0, text.find('\0')); }

}  // namespace kalv
