// The media-control commands of the effects, as command strings:
//   open "<file>" alias A type mpegvideo     status A length      status A position
//   window A handle <movie box handle>       put A destination at x y w h
//   play A      stop A      close A
// Each alias is one movie of the host's. A playing movie that has not moved for three seconds
// reads as ended, so that a stalled player never holds the effect that waits for its end.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "host/Host.h"

namespace kalv {

namespace mci {
inline constexpr int Ok = 0;
inline constexpr int UnknownCommand = 1;
inline constexpr int UnknownAlias = 2;
inline constexpr int CannotOpen = 3;
inline constexpr int BadArguments = 4;
}  // namespace mci

class MediaControl {
public:
    explicit MediaControl(Host& host) : host_(host) {}

    // Runs one command; 0, or the number of what went wrong. Never throws.
    int Send(const std::string& command);
    // Runs one command and gives its reply ("" for none or on an error).
    std::string Query(const std::string& command);

private:
    struct Movie {
        std::unique_ptr<MoviePlayer> player;
        bool playing = false;
        std::int64_t position = 0;  // as last seen
        std::int64_t movedAtMs = 0;
    };

    int Run(const std::string& command, std::string& reply);
    std::int64_t Position(Movie& movie);

    Host& host_;
    std::map<std::string, Movie> movies_;
};

int SendMediaCommand(MediaControl& media, const std::string& command);
std::string QueryMediaCommand(MediaControl& media, const std::string& command);
std::string MediaErrorText(int error);
int PlaceMedia(MediaControl& media, const std::string& alias, int x, int y, int w, int h);
// The text up to its first NUL character.
std::string CutAtNull(const std::string& text);

}  // namespace kalv
